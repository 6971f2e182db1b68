#include "engine/archive/download_hash.h"

#include <QCryptographicHash>
#include <QFile>

namespace archive {

QString downloadBytesHash(const std::vector<std::uint8_t>& header, const std::vector<std::uint8_t>& data) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(header.data()), qsizetype(header.size())));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    return QString::fromLatin1(h.result().toHex());
}

std::optional<QString> fileBytesHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return std::nullopt;
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace archive
