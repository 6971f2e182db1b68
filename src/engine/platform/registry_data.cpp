#include "engine/platform/registry_data.h"

#include <QStringDecoder>
#include <QStringList>

namespace platform {

namespace {

constexpr char kHeader[] = "Windows Registry Editor Version 5.00";
constexpr char kOldHeader[] = "REGEDIT4";
constexpr char kRoot[] = "HKEY_CURRENT_USER";
constexpr qsizetype kHexLineWidth = 76;  // where exports wrap long hex values

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreakOrZero(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// A string's bytes have the "text" form when they are UTF-8 with one terminating zero.
std::optional<QString> textFormOf(const QByteArray& data) {
    if (data.isEmpty() || data.back() != '\0') return std::nullopt;
    const QByteArray body = data.chopped(1);
    if (body.contains('\0') || body.contains('\n') || body.contains('\r')) return std::nullopt;
    return strictUtf8(body);
}

QString quoted(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (QChar c : s) {
        if (c == u'\\' || c == u'"') out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

// "hex:.." or "hex(N):.." wrapped as exports wrap it: ",\" at the end of a full line.
QString hexForm(qsizetype lineStart, std::uint32_t type, const QByteArray& data) {
    QString out = type == kTypeBinary ? QStringLiteral("hex:")
                                      : QStringLiteral("hex(%1):").arg(type, 0, 16);
    qsizetype column = lineStart + out.size();
    for (qsizetype i = 0; i < data.size(); ++i) {
        out += QStringLiteral("%1").arg(static_cast<std::uint8_t>(data[i]), 2, 16, QChar(u'0'));
        column += 2;
        if (i + 1 == data.size()) break;
        out += u',';
        if (++column >= kHexLineWidth) {
            out += QStringLiteral("\\\n  ");
            column = 2;
        }
    }
    return out;
}

QString valueText(const RegistryValue& v) {
    QString line = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    line += u'=';
    if (v.type == kTypeDword && v.data.size() == 4) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data.constData());
        const std::uint32_t n = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
        line += QStringLiteral("dword:%1").arg(n, 8, 16, QChar(u'0'));
    } else if (auto text = v.type == kTypeString ? textFormOf(v.data) : std::nullopt) {
        line += quoted(*text);
    } else {
        line += hexForm(line.size(), v.type, v.data);
    }
    return line;
}

// Reads a "..." token at pos (which holds the opening quote); pos ends after the closing one.
std::optional<QString> readQuoted(const QString& s, qsizetype& pos) {
    QString out;
    for (++pos; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c == u'\\') {
            if (++pos >= s.size()) break;
            out += s[pos];
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> hexNumber(QStringView digits, int maxDigits) {
    if (digits.isEmpty() || digits.size() > maxDigits) return std::nullopt;
    bool ok = false;
    const std::uint32_t n = digits.toUInt(&ok, 16);
    // toUInt accepts a sign and a "0x" prefix; the store form has bare digits only.
    for (QChar c : digits)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return std::nullopt;
    if (!ok) return std::nullopt;
    return n;
}

std::optional<QByteArray> hexBytes(const QString& list) {
    QString compact = list;
    compact.remove(u' ').remove(u'\t');
    QByteArray out;
    if (compact.isEmpty()) return out;
    for (const QString& token : compact.split(u',')) {
        const auto byte = hexNumber(token, 2);
        if (!byte) return std::nullopt;
        out.append(static_cast<char>(*byte));
    }
    return out;
}

std::optional<RegistryValue> parseValueLine(const QString& line, QString* why) {
    RegistryValue v;
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else {
        auto name = readQuoted(line, pos);
        if (!name) {
            *why = QStringLiteral("unterminated value name");
            return std::nullopt;
        }
        v.name = *name;
    }
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    if (pos >= line.size() || line[pos] != u'=') {
        *why = QStringLiteral("'=' expected");
        return std::nullopt;
    }
    ++pos;
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    const QString data = line.mid(pos).trimmed();

    if (data.startsWith(u'"')) {
        qsizetype p = 0;
        auto text = readQuoted(data, p);
        if (!text || p != data.size()) {
            *why = QStringLiteral("bad string data");
            return std::nullopt;
        }
        v.type = kTypeString;
        v.data = text->toUtf8();
        v.data.append('\0');
        return v;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const auto n = hexNumber(QStringView(data).mid(6), 8);
        if (!n) {
            *why = QStringLiteral("bad dword data");
            return std::nullopt;
        }
        v.type = kTypeDword;
        for (int i = 0; i < 4; ++i) v.data.append(static_cast<char>(*n >> (8 * i)));
        return v;
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = data.indexOf(u':');
        const QString kind = data.left(colon).toLower();
        std::optional<std::uint32_t> type;
        if (kind == QLatin1String("hex")) {
            type = kTypeBinary;
        } else if (kind.startsWith(QLatin1String("hex(")) && kind.endsWith(u')')) {
            type = hexNumber(QStringView(kind).mid(4, kind.size() - 5), 8);
        }
        auto bytes = colon < 0 ? std::nullopt : hexBytes(data.mid(colon + 1));
        if (!type || !bytes) {
            *why = QStringLiteral("bad hex data");
            return std::nullopt;
        }
        v.type = *type;
        v.data = *bytes;
        return v;
    }
    *why = QStringLiteral("unknown data form");
    return std::nullopt;
}

QString decodeFile(const QByteArray& bytes, bool* ok) {
    *ok = true;
    if (bytes.startsWith("\xFF\xFE")) {  // what the Windows export tool writes
        if (bytes.size() % 2) {
            *ok = false;
            return {};
        }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    auto text = strictUtf8(body);
    *ok = text.has_value();
    return text.value_or(QString());
}

}  // namespace

RegistryData::Key* RegistryData::findKey(const QString& keyPath) {
    for (Key& k : keys_)
        if (sameName(k.path, keyPath)) return &k;
    return nullptr;
}

const RegistryData::Key* RegistryData::findKey(const QString& keyPath) const {
    return const_cast<RegistryData*>(this)->findKey(keyPath);
}

const RegistryValue* RegistryData::find(const QString& keyPath, const QString& valueName) const {
    const Key* key = findKey(keyPath);
    if (!key) return nullptr;
    for (const RegistryValue& v : key->values)
        if (sameName(v.name, valueName)) return &v;
    return nullptr;
}

void RegistryData::set(const QString& keyPath, RegistryValue value) {
    Key* key = findKey(keyPath);
    if (!key) key = &keys_.emplace_back(Key{keyPath, {}});
    for (RegistryValue& v : key->values) {
        if (sameName(v.name, value.name)) {
            v.type = value.type;
            v.data = std::move(value.data);
            return;
        }
    }
    key->values.push_back(std::move(value));
}

bool RegistryData::validKeyPath(const QString& keyPath) {
    if (keyPath.isEmpty()) return true;  // the root itself
    if (hasLineBreakOrZero(keyPath)) return false;
    for (const QString& part : keyPath.split(u'\\'))
        if (part.isEmpty()) return false;
    return true;
}

bool RegistryData::validValueName(const QString& valueName) {
    return !hasLineBreakOrZero(valueName);
}

QByteArray RegistryData::toText() const {
    QString out = QLatin1String(kHeader) + QStringLiteral("\n\n");
    for (const Key& k : keys_) {
        out += u'[' + QLatin1String(kRoot);
        if (!k.path.isEmpty()) out += u'\\' + k.path;
        out += QStringLiteral("]\n");
        for (const RegistryValue& v : k.values) out += valueText(v) + u'\n';
        out += u'\n';
    }
    return out.toUtf8();
}

std::optional<RegistryData> RegistryData::fromText(const QByteArray& bytes, QString* error) {
    QString why;
    auto fail = [&](int lineNo, const QString& reason) -> std::optional<RegistryData> {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(reason);
        return std::nullopt;
    };

    bool decoded = false;
    const QString text = decodeFile(bytes, &decoded);
    if (!decoded) return fail(0, QStringLiteral("not UTF-8 or UTF-16 text"));

    RegistryData result;
    const QStringList lines = text.split(u'\n');
    bool headerSeen = false;
    std::optional<QString> currentKey;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (!headerSeen) {
            if (line != QLatin1String(kHeader) && line != QLatin1String(kOldHeader))
                return fail(lineNo, QStringLiteral("no store header"));
            headerSeen = true;
            continue;
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return fail(lineNo, QStringLiteral("unterminated key"));
            const QString full = line.mid(1, line.size() - 2);
            const QString root = full.section(u'\\', 0, 0);
            if (root.compare(QLatin1String(kRoot), Qt::CaseInsensitive) != 0)
                return fail(lineNo, QStringLiteral("key outside HKEY_CURRENT_USER"));
            currentKey = full.mid(root.size() + 1);
            if (!result.findKey(*currentKey)) result.keys_.push_back(Key{*currentKey, {}});
            continue;
        }
        // Long hex values go on over several lines, each but the last ending in "\".
        while (line.endsWith(u'\\') && i + 1 < lines.size()) {
            line.chop(1);
            line += lines[++i].trimmed();
        }
        if (!currentKey) return fail(lineNo, QStringLiteral("value outside a key"));
        auto value = parseValueLine(line, &why);
        if (!value) return fail(lineNo, why);
        result.set(*currentKey, std::move(*value));
    }
    return result;
}

}  // namespace platform
