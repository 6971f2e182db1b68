#include "engine/platform/registry_data.h"

#include <QStringDecoder>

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

// One line of the file as read: its bytes with the line end, and its text when it decodes.
struct PhysicalLine {
    QByteArray raw;
    std::optional<QString> text;  // without the line end
    bool terminated = false;
};

}  // namespace

RegistryData::Key* RegistryData::findKey(const QString& keyPath) {
    const auto it = keyIndex_.constFind(keyPath.toCaseFolded());
    return it == keyIndex_.cend() ? nullptr : &keys_[std::size_t(*it)];
}

const RegistryData::Key* RegistryData::findKey(const QString& keyPath) const {
    return const_cast<RegistryData*>(this)->findKey(keyPath);
}

RegistryData::Key& RegistryData::keyFor(const QString& keyPath) {
    const QString folded = keyPath.toCaseFolded();
    auto it = keyIndex_.constFind(folded);
    if (it != keyIndex_.cend()) return keys_[std::size_t(*it)];
    keyIndex_.insert(folded, qsizetype(keys_.size()));
    return keys_.emplace_back(Key{keyPath, -1, false, {}});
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
    for (const Key& k : keys_)
        for (const Slot& s : k.values)
            if (s.present) return false;
    return true;
}

bool RegistryData::sameValues(const RegistryData& other) const {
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
    const QByteArray& raw = lines_[std::size_t(line)].raw;
    const QString text = encoding_ == Encoding::Utf16 ? fromUtf16Le(raw) : QString::fromUtf8(raw);
    return text.trimmed().isEmpty();
}

// Gives the line a line end, so that something can follow it.
void RegistryData::terminate(qsizetype line) {
    QByteArray& raw = lines_[std::size_t(line)].raw;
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

void RegistryData::set(const QString& keyPath, RegistryValue value) {
    ensureHeader();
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
    for (const Line& l : lines_) size += l.raw.size();
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = first_; i >= 0; i = lines_[std::size_t(i)].next) out += lines_[std::size_t(i)].raw;
    return out;
}

std::optional<RegistryData> RegistryData::fromText(const QByteArray& bytes, QString* error) {
    RegistryData result;
    auto notAStore = [&](qsizetype lineNo, const QString& reason) -> std::optional<RegistryData> {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNo).arg(reason);
        return std::nullopt;
    };

    // Split into lines, each keeping its bytes exactly; the byte order mark stays with the first.
    std::vector<PhysicalLine> lines;
    if (bytes.startsWith("\xFF\xFE")) {  // what the Windows export tool writes
        result.encoding_ = Encoding::Utf16;
        const qsizetype usable = bytes.size() & ~qsizetype(1);
        if (usable != bytes.size()) result.damage_ = QStringLiteral("the file ends inside a character");
        const QString text = fromUtf16Le(QByteArrayView(bytes).sliced(2, usable - 2));
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype nl = text.indexOf(u'\n', start);
            const qsizetype end = nl < 0 ? text.size() : nl + 1;
            PhysicalLine l;
            l.raw = (start == 0 ? QByteArray("\xFF\xFE") : QByteArray()) + toUtf16Le(QStringView(text).mid(start, end - start));
            l.text = text.mid(start, (nl < 0 ? end : nl) - start);
            l.terminated = nl >= 0;
            lines.push_back(std::move(l));
            start = end;
        }
        if (text.isEmpty()) lines.push_back(PhysicalLine{QByteArray("\xFF\xFE"), QString(), false});
    } else {
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        if (bom) result.encoding_ = Encoding::Utf8Bom;
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype nl = bytes.indexOf('\n', start);
            const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
            PhysicalLine l;
            l.raw = bytes.mid(start, end - start);
            const qsizetype skip = start == 0 && bom ? 3 : 0;
            l.text = strictUtf8(QByteArrayView(bytes).sliced(start + skip, (nl < 0 ? end : nl) - start - skip));
            l.terminated = nl >= 0;
            lines.push_back(std::move(l));
            start = end;
        }
    }

    const auto count = qsizetype(lines.size());
    result.lines_.reserve(std::size_t(count));
    std::optional<qsizetype> current;  // the key whose section this is; none in a foreign one
    bool eolKnown = false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype lineNo = i + 1;
        const PhysicalLine& first = lines[std::size_t(i)];
        const QString trimmed = first.text ? first.text->trimmed() : QString();
        if (!eolKnown && first.terminated && first.text) {
            result.eol_ = first.text->endsWith(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
            eolKnown = true;
        }
        // The file ends here without a line end: the entry may have been cut short.
        const bool endsUnfinished = i + 1 == count && !first.terminated;
        auto keep = [&](QByteArray raw) {
            const qsizetype index = result.appendLine(std::move(raw));
            return index;
        };

        if (!first.text) {
            if (endsUnfinished) {
                result.damage_ = QStringLiteral("line %1: the file ends inside a character").arg(lineNo);
                break;
            }
            if (!result.hasHeader_) return notAStore(lineNo, QStringLiteral("not UTF-8 or UTF-16 text"));
            keep(first.raw);
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
            keep(first.raw);
            continue;
        }
        if (!result.hasHeader_) {
            if (trimmed != QLatin1String(kHeader) && trimmed != QLatin1String(kOldHeader))
                return notAStore(lineNo, QStringLiteral("no store header"));
            result.hasHeader_ = true;
            keep(first.raw);
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                if (endsUnfinished) {
                    result.damage_ = QStringLiteral("line %1: the file ends inside a key name").arg(lineNo);
                    break;
                }
                current.reset();
                keep(first.raw);
                continue;
            }
            const bool deletion = trimmed.startsWith(QLatin1String("[-"));
            const QString full = trimmed.mid(deletion ? 2 : 1, trimmed.size() - (deletion ? 3 : 2));
            const QString root = full.section(u'\\', 0, 0);
            const QString path = full.mid(root.size() + 1);
            const qsizetype index = keep(first.raw);
            current.reset();
            if (root.compare(QLatin1String(kRoot), Qt::CaseInsensitive) != 0 || !validKeyPath(path)) continue;
            if (deletion) {
                result.deleteKey(path);
                continue;
            }
            Key& key = result.keyFor(path);
            key.present = true;
            key.lastLine = index;
            current = result.keyIndex_.value(path.toCaseFolded());
            continue;
        }

        // Long hex values go on over several lines, each but the last ending in "\".
        QString line = trimmed;
        QByteArray raw = first.raw;
        qsizetype j = i;
        const bool hex = isHexData(line);
        bool cutShort = false;
        while (hex && line.endsWith(u'\\') && j + 1 < count) {
            const PhysicalLine& next = lines[std::size_t(j + 1)];
            if (!next.text) {
                cutShort = j + 2 == count && !next.terminated;  // cut inside a character
                break;
            }
            line.chop(1);
            ++j;
            line += next.text->trimmed();
            raw += next.raw;
        }
        const bool lastEntry = j + 1 == count;
        if (cutShort || (lastEntry && (!lines[std::size_t(j)].terminated || (hex && line.endsWith(u'\\'))))) {
            result.damage_ = QStringLiteral("line %1: the file ends inside a value").arg(lineNo);
            break;
        }
        i = j;
        const qsizetype index = keep(std::move(raw));
        if (!current) continue;
        Key& key = result.keys_[std::size_t(*current)];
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
    return result;
}

}  // namespace platform
