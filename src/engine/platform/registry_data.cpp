#include "engine/platform/registry_data.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace platform {

namespace {

constexpr char kHeader[] = "Windows Registry Editor Version 5.00";
constexpr char kOldHeader[] = "REGEDIT4";
constexpr char kRoot[] = "HKEY_CURRENT_USER";
constexpr qsizetype kHexLineWidth = 76;  // where exports wrap long hex values

bool hasLineBreakOrZero(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
}

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    // Store lines are nearly always ASCII, which needs no decoder.
    bool ascii = true;
    for (char c : bytes) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii) return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString fromUtf16Le(QByteArrayView bytes) {
    QString out(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8));
    return out;
}

QByteArray toUtf16Le(QStringView text) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i] = char(c & 0xff);
        out[2 * i + 1] = char(c >> 8);
    }
    return out;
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
QString hexForm(qsizetype lineStart, std::uint32_t type, const QByteArray& data, const QString& eol) {
    QString out = type == kTypeBinary ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(type, 0, 16);
    qsizetype column = lineStart + out.size();
    static constexpr char kDigits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(data[i]);
        out += QLatin1Char(kDigits[b >> 4]);
        out += QLatin1Char(kDigits[b & 15]);
        column += 2;
        if (i + 1 == data.size()) break;
        out += u',';
        if (++column >= kHexLineWidth) {
            out += u'\\' + eol + QStringLiteral("  ");
            column = 2;
        }
    }
    return out;
}

QString valueText(const RegistryValue& v, const QString& eol) {
    QString line = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    line += u'=';
    if (v.type == kTypeDword && v.data.size() == 4) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data.constData());
        const std::uint32_t n = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
        line += QStringLiteral("dword:%1").arg(n, 8, 16, QChar(u'0'));
    } else if (auto text = v.type == kTypeString ? textFormOf(v.data) : std::nullopt) {
        line += quoted(*text);
    } else {
        line += hexForm(line.size(), v.type, v.data, eol);
    }
    return line + eol;
}

// Reads a "..." token at pos (which holds the opening quote); pos ends after the closing one.
std::optional<QString> readQuoted(QStringView s, qsizetype& pos) {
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

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<std::uint32_t> hexNumber(QStringView digits, int maxDigits) {
    if (digits.isEmpty() || digits.size() > maxDigits) return std::nullopt;
    std::uint32_t n = 0;
    for (QChar c : digits) {
        if (!isHexDigit(c)) return std::nullopt;
        n = n << 4 | std::uint32_t(c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10);
    }
    return n;
}

std::optional<QByteArray> hexBytes(QStringView list) {
    QByteArray out;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < list.size() && (list[i] == u' ' || list[i] == u'\t')) ++i;
    };
    skipBlanks();
    if (i == list.size()) return out;
    for (;;) {
        const qsizetype start = i;
        while (i < list.size() && isHexDigit(list[i])) ++i;
        const auto byte = hexNumber(list.mid(start, i - start), 2);
        if (!byte) return std::nullopt;
        out.append(static_cast<char>(*byte));
        skipBlanks();
        if (i == list.size()) return out;
        if (list[i] != u',') return std::nullopt;
        ++i;
        skipBlanks();
    }
}

struct ValueLine {
    enum Kind { Value, Delete, Unknown } kind = Unknown;
    RegistryValue value;
};

// Where the data of a value line starts (after "name" and "="), or -1.
qsizetype dataStart(QStringView line, QString* name) {
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        pos = 1;
        name->clear();
    } else if (line.startsWith(u'"')) {
        auto n = readQuoted(line, pos);
        if (!n) return -1;
        *name = *n;
    } else {
        return -1;
    }
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    if (pos >= line.size() || line[pos] != u'=') return -1;
    ++pos;
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    return pos;
}

bool isHexData(QStringView line) {
    QString name;
    const qsizetype at = dataStart(line, &name);
    return at >= 0 && line.mid(at).startsWith(QLatin1String("hex"), Qt::CaseInsensitive);
}

ValueLine parseValueLine(QStringView line) {
    ValueLine out;
    const qsizetype at = dataStart(line, &out.value.name);
    if (at < 0 || !RegistryData::validValueName(out.value.name)) return out;
    const QStringView data = line.mid(at);
    RegistryValue& v = out.value;

    if (data == u"-") {
        out.kind = ValueLine::Delete;
    } else if (data.startsWith(u'"')) {
        qsizetype p = 0;
        auto text = readQuoted(data, p);
        if (!text || p != data.size()) return out;
        v.type = kTypeString;
        v.data = text->toUtf8();
        v.data.append('\0');
        out.kind = ValueLine::Value;
    } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const auto n = hexNumber(data.mid(6), 8);
        if (!n) return out;
        v.type = kTypeDword;
        for (int i = 0; i < 4; ++i) v.data.append(static_cast<char>(*n >> (8 * i)));
        out.kind = ValueLine::Value;
    } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = data.indexOf(u':');
        if (colon < 0) return out;
        const QStringView kind = data.left(colon);
        std::optional<std::uint32_t> type;
        if (kind.size() == 3) {
            type = kTypeBinary;
        } else if (kind.size() > 5 && kind[3] == u'(' && kind.endsWith(u')')) {
            type = hexNumber(kind.mid(4, kind.size() - 5), 8);
        }
        auto bytes = hexBytes(data.mid(colon + 1));
        if (!type || !bytes) return out;
        v.type = *type;
        v.data = std::move(*bytes);
        out.kind = ValueLine::Value;
    }
    return out;
}

// A hash of the case-folded UTF-8 bytes of a key path. ASCII letters are folded here, so
// that an ASCII header needs no decoding to be indexed; eight bytes at a time, since it
// runs over every header of a large store.
std::uint64_t foldHash(QByteArrayView bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto fold = [](std::uint64_t w) {
        // 0x80 in each byte holding 'A'-'Z' (bytes of 0x80 and above left alone), then 0x20 added.
        const std::uint64_t low = w & ~kHigh;
        const std::uint64_t upper = (low + (0x80 - 'A') * kOnes) & ~(low + (0x80 - 'Z' - 1) * kOnes) & ~w & kHigh;
        return w | (upper >> 2);
    };
    auto mix = [](std::uint64_t h, std::uint64_t w) {
        h ^= w;
        h *= 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    };
    std::uint64_t h = 0x243F6A8885A308D3ull ^ std::uint64_t(bytes.size());
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h, fold(w));
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, std::size_t(n));
        h = mix(h, fold(w));
    }
    return h;
}

std::uint64_t foldHash(const QString& path) { return foldHash(QByteArrayView(path.toCaseFolded().toUtf8())); }

struct HeaderParts {
    bool deletion = false;
    bool ownRoot = false;  // HKEY_CURRENT_USER with a path the store can hold
    QString path;
};

// "[root\path]" or "[-root\path]" from a trimmed line that starts with "[" and ends with "]".
HeaderParts headerParts(const QString& trimmed) {
    HeaderParts h;
    h.deletion = trimmed.startsWith(QLatin1String("[-"));
    const QString full = trimmed.mid(h.deletion ? 2 : 1, trimmed.size() - (h.deletion ? 3 : 2));
    const QString root = full.section(u'\\', 0, 0);
    h.path = full.mid(root.size() + 1);
    h.ownRoot = root.compare(QLatin1String(kRoot), Qt::CaseInsensitive) == 0 && RegistryData::validKeyPath(h.path);
    return h;
}

}  // namespace

// One line of the file as read: its bytes with the line end, and its text when it decodes.
struct RegistryData::PendingLine {
    QByteArray raw;
    std::optional<QString> text;  // without the line end
    bool terminated = false;
};

namespace {

std::vector<RegistryData::PendingLine> splitUtf8(const QByteArray& bytes, qsizetype begin, qsizetype end, bool bom) {
    std::vector<RegistryData::PendingLine> lines;
    qsizetype start = begin;
    while (start < end) {
        const qsizetype nl = bytes.indexOf('\n', start);
        const qsizetype stop = nl < 0 || nl >= end ? end : nl + 1;
        RegistryData::PendingLine l;
        l.raw = bytes.mid(start, stop - start);
        const qsizetype skip = start == 0 && bom ? 3 : 0;
        const bool terminated = stop > start && bytes[stop - 1] == '\n';
        l.text = strictUtf8(QByteArrayView(bytes).sliced(start + skip, stop - start - skip - (terminated ? 1 : 0)));
        l.terminated = terminated;
        lines.push_back(std::move(l));
        start = stop;
    }
    return lines;
}

}  // namespace

RegistryData::Key* RegistryData::findKey(const QString& keyPath) {
    const auto it = keyIndex_.constFind(keyPath.toCaseFolded());
    if (it != keyIndex_.cend()) return &keys_[std::size_t(*it)];
    return materialize(keyPath);
}
const RegistryData::Key* RegistryData::findKey(const QString& keyPath) const {
    return const_cast<RegistryData*>(this)->findKey(keyPath);
}

RegistryData::Key& RegistryData::keyFor(const QString& keyPath) {
    if (Key* key = findKey(keyPath)) return *key;
    keyIndex_.insert(keyPath.toCaseFolded(), qsizetype(keys_.size()));
    return keys_.emplace_back(Key{keyPath, -1, false, {}});
}

std::optional<QString> RegistryData::sectionPath(const Section& section) const {
    const auto text = strictUtf8(QByteArrayView(source_).sliced(section.headerBegin, section.headerEnd - section.headerBegin));
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) return std::nullopt;
    HeaderParts h = headerParts(trimmed);
    if (!h.ownRoot) return std::nullopt;
    return h.path;
}

RegistryData::Key* RegistryData::materialize(const QString& keyPath) {
    if (sections_.empty()) return nullptr;
    const QString folded = keyPath.toCaseFolded();
    const std::uint64_t hash = foldHash(QByteArrayView(folded.toUtf8()));
    std::vector<qsizetype> found;  // in file order, as the chains are
    std::optional<QString> firstPath;
    const std::size_t bucket = std::size_t(hash) & (bucketHeads_.size() - 1);
    for (qsizetype i = bucketHeads_[bucket]; i >= 0; i = chainNext_[std::size_t(i)]) {
        if (sections_[std::size_t(i)].hash != hash) continue;
        const std::optional<QString> path = sectionPath(sections_[std::size_t(i)]);
        if (!path || path->toCaseFolded() != folded) continue;  // another key of the same hash
        if (!firstPath) firstPath = path;
        found.push_back(i);
    }
    if (found.empty()) return nullptr;
    // A deletion of the key or of a key above it voids the sections before it.
    qsizetype cut = -1;
    for (qsizetype d : deletions_) {
        const std::optional<QString> path = sectionPath(sections_[std::size_t(d)]);
        if (!path) continue;
        const QString f = path->toCaseFolded();
        if (f.isEmpty() || f == folded || folded.startsWith(f + u'\\')) cut = std::max(cut, d);
    }
    const auto index = qsizetype(keys_.size());
    keyIndex_.insert(folded, index);
    keys_.push_back(Key{*firstPath, -1, false, {}});
    for (qsizetype section : found)
        if (section > cut) parseBlock(sections_[std::size_t(section)].line, index);
    return &keys_[std::size_t(index)];
}

void RegistryData::materializeAll() {
    for (const Section& section : sections_)
        if (section.ownKey)
            if (const auto path = sectionPath(section)) findKey(*path);
}
void RegistryData::deleteKey(const QString& keyPath) {
    // A deletion takes the subkeys with it. Rare enough in a store to scan for.
    const QString folded = keyPath.toCaseFolded();
    const QString prefix = folded + u'\\';
    for (Key& k : keys_) {
        if (!folded.isEmpty()) {
            const QString f = k.path.toCaseFolded();
            if (f != folded && !f.startsWith(prefix)) continue;
        }
        k.present = false;
        k.lastLine = -1;
        k.values.clear();
    }
}

const RegistryValue* RegistryData::find(const QString& keyPath, const QString& valueName) const {
    const Key* key = findKey(keyPath);
    if (!key) return nullptr;
    const auto it = key->values.constFind(valueName.toCaseFolded());
    if (it == key->values.cend() || !it->present) return nullptr;
    return &it->value;
}

bool RegistryData::empty() const {
    const_cast<RegistryData*>(this)->materializeAll();
    for (const Key& k : keys_)
        for (const Slot& s : k.values)
            if (s.present) return false;
    return true;
}
bool RegistryData::sameValues(const RegistryData& other) const {
    const_cast<RegistryData*>(this)->materializeAll();
    const_cast<RegistryData&>(other).materializeAll();
    auto count = [](const RegistryData& d) {
        qsizetype n = 0;
        for (const Key& k : d.keys_)
            for (const Slot& s : k.values) n += s.present;
        return n;
    };
    if (count(*this) != count(other)) return false;
    for (const Key& k : keys_) {
        for (const Slot& s : k.values) {
            if (!s.present) continue;
            const RegistryValue* theirs = other.find(k.path, s.value.name);
            if (!theirs || !(*theirs == s.value)) return false;
        }
    }
    return true;
}

QByteArray RegistryData::encode(const QString& text) const {
    return encoding_ == Encoding::Utf16 ? toUtf16Le(text) : text.toUtf8();
}

bool RegistryData::lineIsBlank(qsizetype line) const {
    const Line& l = lines_[std::size_t(line)];
    if (l.isBlock()) return false;  // a section: its header at least
    const QString text = encoding_ == Encoding::Utf16 ? fromUtf16Le(l.raw) : QString::fromUtf8(l.raw);
    return text.trimmed().isEmpty();
}
// Gives the line a line end, so that something can follow it.
void RegistryData::terminate(qsizetype line) {
    Line& l = lines_[std::size_t(line)];
    if (l.isBlock()) {  // becomes plain bytes; nothing is inserted into a section unparsed
        l.raw = source_.mid(l.blockBegin, l.blockEnd - l.blockBegin);
        l.blockBegin = l.blockEnd = -1;
    }
    QByteArray& raw = l.raw;
    const QByteArray newline = encode(QStringLiteral("\n"));
    if (!raw.endsWith(newline)) raw += encode(eol_);
}
qsizetype RegistryData::insertAfter(qsizetype line, QByteArray raw) {
    terminate(line);
    const auto index = qsizetype(lines_.size());
    lines_.push_back(Line{std::move(raw), lines_[std::size_t(line)].next});
    lines_[std::size_t(line)].next = index;
    if (last_ == line) last_ = index;
    return index;
}

qsizetype RegistryData::appendLine(QByteArray raw) {
    if (last_ >= 0) return insertAfter(last_, std::move(raw));
    lines_.push_back(Line{std::move(raw), -1});
    first_ = last_ = qsizetype(lines_.size()) - 1;
    return last_;
}

void RegistryData::ensureHeader() {
    if (hasHeader_) return;
    // A file of blank lines and comments only: the header goes first.
    QByteArray raw = encode(QLatin1String(kHeader) + eol_ + eol_);
    if (first_ >= 0) {  // the byte order mark stays in front
        QByteArray& front = lines_[std::size_t(first_)].raw;
        for (const char* bom : {"\xFF\xFE", "\xEF\xBB\xBF"}) {
            if (front.startsWith(bom)) {
                raw.prepend(bom);
                front.remove(0, qsizetype(qstrlen(bom)));
                break;
            }
        }
    }
    const auto index = qsizetype(lines_.size());
    lines_.push_back(Line{std::move(raw), first_});
    first_ = index;
    if (last_ < 0) last_ = index;
    hasHeader_ = true;
}

void RegistryData::settleLast() {
    if (last_ < 0 || !lines_[std::size_t(last_)].isBlock()) return;
    const qsizetype line = last_;
    for (const Section& section : sections_)
        if (section.line == line && section.ownKey)
            if (const auto path = sectionPath(section)) findKey(*path);
    parseBlock(line, std::nullopt);  // a section of no key, or one a deletion voided
}

void RegistryData::set(const QString& keyPath, RegistryValue value) {
    ensureHeader();
    settleLast();  // whether the text ends in a blank line, as a whole reading sees it
    Key& key = keyFor(keyPath);
    if (key.lastLine < 0) {
        // A new section at the end, after a blank line as exports separate them.
        if (!lineIsBlank(last_)) appendLine(encode(eol_));
        QString header = u'[' + QLatin1String(kRoot);
        if (!keyPath.isEmpty()) header += u'\\' + keyPath;
        key.lastLine = appendLine(encode(header + u']' + eol_));
        appendLine(encode(eol_));
        key.present = true;
    }
    Slot& slot = key.values[value.name.toCaseFolded()];
    if (slot.present) {
        if (slot.value.type == value.type && slot.value.data == value.data) return;  // keep its form
        value.name = slot.value.name;
    }
    QByteArray raw = encode(valueText(value, eol_));
    if (slot.line >= 0) {
        lines_[std::size_t(slot.line)].raw = std::move(raw);
    } else {
        slot.line = insertAfter(key.lastLine, std::move(raw));
        key.lastLine = slot.line;
    }
    slot.present = true;
    slot.value = std::move(value);
}

bool RegistryData::validKeyPath(const QString& keyPath) {
    if (keyPath.isEmpty()) return true;  // the root itself
    if (hasLineBreakOrZero(keyPath)) return false;
    for (const QStringView part : QStringView(keyPath).split(u'\\'))
        if (part.isEmpty()) return false;
    return true;
}

bool RegistryData::validValueName(const QString& valueName) {
    return !hasLineBreakOrZero(valueName);
}

QByteArray RegistryData::toText() const {
    qsizetype size = 0;
    for (const Line& l : lines_) size += l.isBlock() ? l.blockEnd - l.blockBegin : l.raw.size();
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = first_; i >= 0; i = lines_[std::size_t(i)].next) {
        const Line& l = lines_[std::size_t(i)];
        if (l.isBlock())
            out.append(QByteArrayView(source_).sliced(l.blockBegin, l.blockEnd - l.blockBegin));
        else
            out += l.raw;
    }
    return out;
}
bool RegistryData::readEntries(std::vector<PendingLine>& lines, qsizetype current, bool endsFile,
                               bool inSection, const std::function<qsizetype(QByteArray)>& keep, QString* error) {
    auto notAStore = [&](qsizetype lineNo, const QString& reason) {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(reason);
        return false;
    };
    auto damaged = [&](qsizetype at, const char* what) {
        damageAt_ = at;
        damage_ = QLatin1String(what);
    };

    const auto count = qsizetype(lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype lineNo = i + 1;
        PendingLine& first = lines[std::size_t(i)];
        const QString trimmed = first.text ? first.text->trimmed() : QString();
        if (!eolKnown_ && first.terminated && first.text) {
            eol_ = first.text->endsWith(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
            eolKnown_ = true;
        }
        // The file ends here without a line end: the entry may have been cut short.
        const bool endsUnfinished = endsFile && i + 1 == count && !first.terminated;

        if (!first.text) {
            if (endsUnfinished) {
                damaged(i, "the file ends inside a character");
                break;
            }
            if (!hasHeader_) return notAStore(lineNo, QStringLiteral("not UTF-8 or UTF-16 text"));
            keep(std::move(first.raw));
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
            keep(std::move(first.raw));
            continue;
        }
        if (!hasHeader_) {
            if (trimmed != QLatin1String(kHeader) && trimmed != QLatin1String(kOldHeader))
                return notAStore(lineNo, QStringLiteral("no store header"));
            hasHeader_ = true;
            keep(std::move(first.raw));
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                if (endsUnfinished) {
                    damaged(i, "the file ends inside a key name");
                    break;
                }
                current = -1;
                keep(std::move(first.raw));
                continue;
            }
            const HeaderParts h = headerParts(trimmed);
            const qsizetype index = keep(std::move(first.raw));
            if (inSection) {
                // A section read on its own: the scan settled whose it is (and what
                // deletions take), so it binds to the owner it was given, or to nothing.
                if (current >= 0) {
                    Key& key = keys_[std::size_t(current)];
                    key.present = true;
                    key.lastLine = index;
                }
                continue;
            }
            current = -1;
            if (!h.ownRoot) continue;
            if (h.deletion) {
                deleteKey(h.path);
                continue;
            }
            Key& key = keyFor(h.path);
            key.present = true;
            key.lastLine = index;
            current = keyIndex_.value(h.path.toCaseFolded());
            continue;
        }

        // Long hex values go on over several lines, each but the last ending in "\".
        QString line = trimmed;
        QByteArray raw = first.raw;
        qsizetype j = i;
        const bool hex = isHexData(line);
        bool cutShort = false;
        while (hex && line.endsWith(u'\\') && j + 1 < count) {
            const PendingLine& next = lines[std::size_t(j + 1)];
            if (!next.text) {
                cutShort = endsFile && j + 2 == count && !next.terminated;  // cut inside a character
                break;
            }
            line.chop(1);
            ++j;
            line += next.text->trimmed();
            raw += next.raw;
        }
        const bool lastEntry = endsFile && j + 1 == count;
        if (cutShort || (lastEntry && (!lines[std::size_t(j)].terminated || (hex && line.endsWith(u'\\'))))) {
            damaged(i, "the file ends inside a value");
            break;
        }
        i = j;
        const qsizetype index = keep(std::move(raw));
        if (current < 0) continue;
        Key& key = keys_[std::size_t(current)];
        key.lastLine = index;
        ValueLine v = parseValueLine(line);
        if (v.kind == ValueLine::Unknown) continue;
        Slot& slot = key.values[v.value.name.toCaseFolded()];
        slot.line = index;
        if (v.kind == ValueLine::Delete) {
            slot.present = false;
            continue;
        }
        if (slot.present) v.value.name = slot.value.name;
        slot.present = true;
        slot.value = std::move(v.value);
    }
    return true;
}

void RegistryData::unlink(qsizetype line) {
    const qsizetype next = lines_[std::size_t(line)].next;
    if (first_ == line) {
        first_ = next;
        if (last_ == line) last_ = -1;
        return;
    }
    for (qsizetype i = first_; i >= 0; i = lines_[std::size_t(i)].next) {
        if (lines_[std::size_t(i)].next != line) continue;
        lines_[std::size_t(i)].next = next;
        if (last_ == line) last_ = i;
        return;
    }
}

void RegistryData::parseBlock(qsizetype line, std::optional<qsizetype> owner) {
    if (!lines_[std::size_t(line)].isBlock()) return;
    const qsizetype begin = lines_[std::size_t(line)].blockBegin;
    const qsizetype end = lines_[std::size_t(line)].blockEnd;
    lines_[std::size_t(line)].blockBegin = lines_[std::size_t(line)].blockEnd = -1;
    std::vector<PendingLine> pending = splitUtf8(source_, begin, end, false);
    const bool endsFile = end == source_.size();
    // The section's first entry takes the block's place; the others follow it.
    qsizetype previous = -1;
    auto keep = [&](QByteArray raw) {
        if (previous < 0) {
            lines_[std::size_t(line)].raw = std::move(raw);
            previous = line;
        } else {
            previous = insertAfter(previous, std::move(raw));
        }
        return previous;
    };
    readEntries(pending, owner.value_or(-1), endsFile, true, keep, nullptr);
    if (previous < 0) unlink(line);  // its only entry was cut short
    if (damaged()) {
        const auto before = qsizetype(std::count(source_.cbegin(), source_.cbegin() + begin, '\n'));
        damage_ = QStringLiteral("line %1: %2").arg(before + damageAt_ + 1).arg(damage_);
    }
}

namespace {

bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool isAscii(QByteArrayView bytes) {
    // Eight bytes at a time: this runs over every header and wrapped line of a large store.
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

// ASCII case-insensitive equality.
bool equalsFolded(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The line without the white space the parse trims (ASCII lines only).
QByteArrayView trimmedAscii(QByteArrayView line) {
    qsizetype b = 0, e = line.size();
    while (b < e && (isLeadingSpace(line[b]) || line[b] == '\n')) ++b;
    while (e > b && (isLeadingSpace(line[e - 1]) || line[e - 1] == '\n')) --e;
    return line.sliced(b, e - b);
}

struct HeaderKind {
    bool ownKey = false;    // a key of the current user's root
    bool deletion = false;  // a deletion of one
    std::uint64_t hash = 0;
};

std::optional<HeaderKind> asciiHeaderKind(QByteArrayView t);

// What the line starts when the parse reads it as a section header; nothing when the
// parse reads it as something else.
std::optional<HeaderKind> headerKind(QByteArrayView line) {
    qsizetype b = 0;
    while (b < line.size() && isLeadingSpace(line[b])) ++b;
    if (b == line.size()) return std::nullopt;
    if (line[b] != '[' && static_cast<unsigned char>(line[b]) < 0x80) return std::nullopt;
    if (!isAscii(line)) {
        // Rare: decoded as the parse decodes it, so both see the same sections.
        const auto text = strictUtf8(line);
        if (!text) return std::nullopt;  // read as a line of the section before
        const QString trimmed = text->trimmed();
        if (!trimmed.startsWith(u'[')) return std::nullopt;
        if (!trimmed.endsWith(u']')) return HeaderKind{};
        const HeaderParts h = headerParts(trimmed);
        return HeaderKind{h.ownRoot && !h.deletion, h.ownRoot && h.deletion, h.ownRoot ? foldHash(h.path) : 0};
    }
    return asciiHeaderKind(trimmedAscii(line));
}

// headerKind of an ASCII line already trimmed that starts with "[".
std::optional<HeaderKind> asciiHeaderKind(QByteArrayView t) {
    if (t.size() < 2 || t.back() != ']') return HeaderKind{};
    const bool deletion = t[1] == '-';
    const QByteArrayView full = t.sliced(deletion ? 2 : 1, t.size() - (deletion ? 3 : 2));
    const qsizetype slash = full.indexOf('\\');
    const QByteArrayView root = slash < 0 ? full : full.first(slash);
    if (!equalsFolded(root, QByteArrayView(kRoot))) return HeaderKind{};
    const QByteArrayView path = slash < 0 ? QByteArrayView() : full.sliced(slash + 1);
    // The rules of validKeyPath, on bytes: no empty key name, no line break or zero.
    if (!path.isEmpty()) {
        const char* p = path.data();
        const auto n = std::size_t(path.size());
        if (std::memchr(p, '\r', n) || std::memchr(p, '\0', n)) return HeaderKind{};
        if (p[0] == '\\' || p[n - 1] == '\\') return HeaderKind{};
        for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\\', n - std::size_t(q - p))));) {
            if (q[1] == '\\') return HeaderKind{};  // q is not the last byte, checked above
            ++q;
        }
    }
    return HeaderKind{!deletion, deletion, foldHash(path)};
}

// "name"= or @= followed by hex, on an ASCII line already trimmed.
bool asciiIsHexData(QByteArrayView t) {
    qsizetype p = 0;
    if (t.startsWith('@')) {
        p = 1;
    } else if (t.startsWith('"')) {
        for (p = 1; p < t.size() && t[p] != '"'; ++p)
            if (t[p] == '\\') ++p;
        if (p >= t.size()) return false;
        ++p;
    } else {
        return false;
    }
    auto skip = [&] {
        while (p < t.size() && (isLeadingSpace(t[p]) || t[p] == '\n')) ++p;
    };
    skip();
    if (p >= t.size() || t[p] != '=') return false;
    ++p;
    skip();
    return t.size() - p >= 3 && (t[p] | 0x20) == 'h' && (t[p + 1] | 0x20) == 'e' && (t[p + 2] | 0x20) == 'x';
}

// Finds the section headers as the line-by-line parse reads them, including that a hex
// value wrapped over several lines takes its continuation lines whatever they hold. The
// parse joins such lines by dropping the last "\\" and appending the next line trimmed, and
// goes on while the joined text ends in "\\"; so what counts is how many "\\" end it.
class SectionScanner {
public:
    std::optional<HeaderKind> next(QByteArrayView line) {
        // Most lines are neither a header ("[" first) nor the start of a wrapped value ("\\"
        // last), told by their first and last bytes alone, and nearly all are ASCII.
        const QByteArrayView t = trimmedAscii(line);
        if (trailing_ == 0) {
            if (t.isEmpty()) return std::nullopt;
            const auto first = static_cast<unsigned char>(t.front()), last = static_cast<unsigned char>(t.back());
            if (first != '[' && first < 0x80 && last != '\\' && last < 0x80) return std::nullopt;
        }
        if (isAscii(t)) {
            qsizetype backslashes = 0;
            const qsizetype size = t.size();
            while (backslashes < size && t[size - 1 - backslashes] == '\\') ++backslashes;
            if (trailing_ > 0) {
                trailing_ = backslashes == size ? trailing_ - 1 + backslashes : backslashes;
                return std::nullopt;
            }
            if (t.front() == '[') return asciiHeaderKind(t);
            if (backslashes == 0) return std::nullopt;
            trailing_ = asciiIsHexData(t) ? backslashes : 0;
            return std::nullopt;
        }
        const std::optional<QString> text = strictUtf8(line);
        if (!text) {  // never a header nor a continuation; it ends one
            trailing_ = 0;
            return std::nullopt;
        }
        // The trimmed line's length and the number of "\\" it ends with.
        const QString trimmed = text->trimmed();
        const qsizetype size = trimmed.size();
        qsizetype backslashes = 0;
        while (backslashes < size && trimmed[size - 1 - backslashes] == u'\\') ++backslashes;
        if (trailing_ > 0) {
            trailing_ = backslashes == size ? trailing_ - 1 + backslashes : backslashes;
            return std::nullopt;
        }
        if (auto kind = headerKind(line)) return kind;
        if (backslashes == 0) return std::nullopt;
        trailing_ = isHexData(trimmed) ? backslashes : 0;
        return std::nullopt;
    }

private:
    qsizetype trailing_ = 0;  // "\\" ending the joined value; 0: not inside a wrapped value
};

// Calls f(begin, end) for each line starting in [from, to) until f returns true; where that was.
template <class F>
qsizetype forEachLine(const QByteArray& bytes, qsizetype from, F&& f, qsizetype to = -1) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    if (to < 0) to = size;
    for (qsizetype pos = from; pos < to;) {
        const auto* nl = static_cast<const char*>(std::memchr(data + pos, '\n', std::size_t(size - pos)));
        const qsizetype lineEnd = nl ? qsizetype(nl - data) : size;
        if (f(pos, lineEnd)) return pos;
        pos = nl ? lineEnd + 1 : size;
    }
    return size;
}

// Where the first section starts (the end of the text when there is none).
qsizetype firstSection(const QByteArray& bytes, qsizetype from) {
    SectionScanner scanner;
    return forEachLine(bytes, from, [&](qsizetype begin, qsizetype end) {
        return scanner.next(QByteArrayView(bytes.constData() + begin, end - begin)).has_value();
    });
}

struct FoundHeader {
    qsizetype begin = 0, end = 0;
    HeaderKind kind;
};

// The headers of the lines starting in [from, to), by a scanner starting afresh at from.
std::vector<FoundHeader> findHeaders(const QByteArray& bytes, qsizetype from, qsizetype to) {
    SectionScanner scanner;
    std::vector<FoundHeader> found;
    forEachLine(
        bytes, from,
        [&](qsizetype begin, qsizetype end) {
            if (const auto kind = scanner.next(QByteArrayView(bytes.constData() + begin, end - begin)))
                found.push_back({begin, end, *kind});
            return false;
        },
        to);
    return found;
}

// A scan may start afresh at the line starting at pos when the line before it ends any
// wrapped value: an ASCII line, not blank, whose last byte is not "\\".
bool freshStart(const QByteArray& bytes, qsizetype from, qsizetype pos) {
    const qsizetype end = pos - 1;  // the line end of the line before
    qsizetype begin = end;
    while (begin > from && bytes[begin - 1] != '\n') --begin;
    const QByteArrayView before = trimmedAscii(QByteArrayView(bytes.constData() + begin, end - begin));
    return !before.isEmpty() && before.back() != '\\' && isAscii(before);
}

// Where the scan of a large store splits among threads: line starts where a scan may
// start afresh, about evenly apart; the first is from, the last the end of the text.
std::vector<qsizetype> scanParts(const QByteArray& bytes, qsizetype from) {
    constexpr qsizetype kBytesPerPart = 2 * 1024 * 1024;  // below this a thread costs more than it saves
    const qsizetype size = bytes.size();
    const qsizetype cores = std::max<qsizetype>(1, std::thread::hardware_concurrency());
    const qsizetype parts = std::clamp<qsizetype>((size - from) / kBytesPerPart, 1, std::min<qsizetype>(cores, 8));
    std::vector<qsizetype> starts{from};
    for (qsizetype k = 1; k < parts; ++k) {
        qsizetype pos = std::max(starts.back() + 1, from + (size - from) * k / parts);
        for (;;) {
            const auto* nl = pos < size ? static_cast<const char*>(std::memchr(bytes.constData() + pos, '\n', std::size_t(size - pos)))
                                        : nullptr;
            pos = nl ? qsizetype(nl - bytes.constData()) + 1 : size;
            if (pos >= size || freshStart(bytes, starts.back(), pos)) break;
        }
        if (pos >= size) break;
        starts.push_back(pos);
    }
    starts.push_back(size);
    return starts;
}

}  // namespace

void RegistryData::scanSections(qsizetype from) {
    // A header never continues anything, so the scan starts afresh at from; a large store
    // is scanned in parts at once, each part from a line where a scan may start afresh too.
    const std::vector<qsizetype> starts = scanParts(source_, from);
    std::vector<std::vector<FoundHeader>> found(starts.size() - 1);
    {
        std::vector<std::thread> workers;
        for (std::size_t i = 1; i < found.size(); ++i) {
            auto work = [this, &found, &starts, i] { found[i] = findHeaders(source_, starts[i], starts[i + 1]); };
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                work();  // no thread to spare: this one does it
            }
        }
        found[0] = findHeaders(source_, starts[0], starts[1]);
        for (std::thread& w : workers) w.join();
    }

    qsizetype sectionStart = -1;
    std::vector<qsizetype> owned;
    Section current;
    auto close = [&](qsizetype end) {
        if (sectionStart < 0) return;
        const auto index = qsizetype(lines_.size());
        Line block;
        block.blockBegin = sectionStart;
        block.blockEnd = end;
        lines_.push_back(std::move(block));
        if (last_ >= 0)
            lines_[std::size_t(last_)].next = index;
        else
            first_ = index;
        last_ = index;
        current.line = index;
        const auto sectionIndex = qsizetype(sections_.size());
        if (current.ownKey) owned.push_back(sectionIndex);
        if (current.deletion) deletions_.push_back(sectionIndex);
        sections_.push_back(current);
    };
    std::size_t headers = 0;
    for (const auto& part : found) headers += part.size();
    lines_.reserve(lines_.size() + headers);
    sections_.reserve(sections_.size() + headers);
    owned.reserve(headers);
    for (const auto& part : found) {
        for (const FoundHeader& h : part) {
            close(h.begin);
            sectionStart = h.begin;
            current = Section{};
            current.headerBegin = h.begin;
            current.headerEnd = h.end;
            current.ownKey = h.kind.ownKey;
            current.deletion = h.kind.deletion;
            current.hash = h.kind.hash;
        }
    }
    close(source_.size());
    // A chained hash table of the keys' sections; each chain in file order.
    std::size_t buckets = 16;
    while (buckets < owned.size() * 2) buckets *= 2;
    bucketHeads_.assign(buckets, -1);
    chainNext_.assign(sections_.size(), -1);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        const std::size_t b = std::size_t(sections_[std::size_t(*it)].hash) & (buckets - 1);
        chainNext_[std::size_t(*it)] = bucketHeads_[b];
        bucketHeads_[b] = *it;
    }
}

std::optional<RegistryData> RegistryData::fromText(const QByteArray& bytes, QString* error, Reading reading) {
    RegistryData result;
    auto append = [&result](QByteArray raw) { return result.appendLine(std::move(raw)); };
    auto finishDamage = [&result] {
        if (result.damaged() && result.damageAt_ >= 0)
            result.damage_ = QStringLiteral("line %1: %2").arg(result.damageAt_ + 1).arg(result.damage_);
    };

    if (bytes.startsWith("\xFF\xFE")) {  // what the Windows export tool writes: read whole
        result.encoding_ = Encoding::Utf16;
        std::vector<PendingLine> lines;
        const qsizetype usable = bytes.size() & ~qsizetype(1);
        const QString text = fromUtf16Le(QByteArrayView(bytes).sliced(2, usable - 2));
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype nl = text.indexOf(u'\n', start);
            const qsizetype end = nl < 0 ? text.size() : nl + 1;
            PendingLine l;
            l.raw = (start == 0 ? QByteArray("\xFF\xFE") : QByteArray()) + toUtf16Le(QStringView(text).mid(start, end - start));
            l.text = text.mid(start, (nl < 0 ? end : nl) - start);
            l.terminated = nl >= 0;
            lines.push_back(std::move(l));
            start = end;
        }
        if (text.isEmpty()) lines.push_back(PendingLine{QByteArray("\xFF\xFE"), QString(), false});
        if (!result.readEntries(lines, -1, true, false, append, error)) return std::nullopt;
        finishDamage();
        if (usable != bytes.size() && !result.damaged()) result.damage_ = QStringLiteral("the file ends inside a character");
        return result;
    }

    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom) result.encoding_ = Encoding::Utf8Bom;
    result.source_ = bytes;
    // The preamble up to the first section is read line by line; the sections are indexed.
    const qsizetype boundary = reading == Reading::Whole ? bytes.size() : firstSection(bytes, bom ? 3 : 0);
    std::vector<PendingLine> preamble = splitUtf8(bytes, 0, boundary, bom);
    const bool whole = boundary == bytes.size();
    if (!result.readEntries(preamble, -1, whole, false, append, error)) return std::nullopt;
    finishDamage();
    if (whole) return result;
    if (!result.hasHeader_) {
        if (error) *error = QStringLiteral("line %1: no store header").arg(preamble.size() + 1);
        return std::nullopt;
    }
    result.scanSections(boundary);
    // Only the last section can end inside an entry: read it now, so that damage is known.
    const Section& last = result.sections_.back();
    if (last.ownKey) {
        if (const auto path = result.sectionPath(last)) result.findKey(*path);
    } else {
        result.parseBlock(last.line, std::nullopt);
    }
    return result;
}

}  // namespace platform
