/*
 * Writes JSON strings and numbers straight into a std::string. appendJsonString copies runs of
 * plain bytes in one append. It stops only at a byte that needs an escape or that starts a UTF-8
 * sequence, which validSequenceLength either accepts whole or rejects; on rejection one byte
 * becomes U+FFFD.
 */
#include "media/JsonText.h"

#include <charconv>

namespace {

// The length of the valid UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
size_t validSequenceLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    // Leads 0x80 to 0xC1 and 0xF5 upward fall through to 0. For example C3 A9 gives 2, while ED A0
    // 80 gives 0 because 0xED takes no second byte above 0x9F.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        const unsigned char second = byte(1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        const unsigned char second = byte(1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

void appendEscaped(std::string& out, unsigned char c)
{
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, sizeof escape);
    }
    }
}

} // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    size_t plainFrom = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // A byte below 0x80 that gets here always needs an escape, so only bytes from 0x80 up are
        // tried as a UTF-8 sequence.
        const size_t valid = c >= 0x80 ? validSequenceLength(text.substr(i)) : 0;
        if (valid > 0) {
            i += valid;
            continue;
        }
        out.append(text.data() + plainFrom, i - plainFrom);
        if (c >= 0x80)
            out += "\xEF\xBF\xBD"; // U+FFFD
        else
            appendEscaped(out, c);
        // Only the offending byte is replaced: the bytes 61 FF 62 give "a", U+FFFD, "b", and the
        // next byte is examined afresh.
        plainFrom = ++i;
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    out += '"';
}

void appendJsonNumber(std::string& out, qint64 value)
{
    // 24 bytes hold any qint64, at most 20 characters with the sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}
