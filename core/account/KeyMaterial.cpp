/*
 * Holds the suite's built-in key material as text constants, turns it into byte strings in
 * Defaults, and can replace single values from a file named by MNEMORA_KEY_MATERIAL. The kFields
 * table ties each entry name to a member pointer, an exact length and a rule, and both
 * ApplyOverrides and IsValid walk it, so a new member also needs a row there. CurrentKeyMaterial
 * builds the material once in a function-local static. Every key builder at the end reads that one
 * copy, so changing the environment after the first call changes nothing.
 */
#include "core/account/KeyMaterial.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The built-in values. Binary ones are written in hex; none holds a NUL byte, since most are
// used inside NUL-terminated texts.
constexpr const char* kStoredPasswordKey =
    "952GC0C+SQGEH0,{r+pwxEYm4i:qBv~S7)*fl@kWzffjm4tyAq]]~!m470ZoE)h1#*@]diZx:iBjp6(kFvEhj+yqO"
    "wYWz|/xc,yrqVeK}th{Gou0q|$27rodY1&TcZ9Z";
// Each hex constant needs an even number of digits, two per byte. FromHex returns whatever
// DecodeHex left behind, so a text of odd length would give an empty value that KeepsRule refuses.
constexpr const char* kHeaderUserKeyHex =
    "141ac6a6073f271b7a1027e43262916f456825ff53bcbb03878442401607b00b77e151931689c47f8ac06d571cb0"
    "0512ce57e3c6b24f67582b0fa339a18d0f6ff30a682a86836b9710580bc0c586ee769397cb35c885c0434b0c230f"
    "2c74707e2af36fa9cde1dc3f0d3fb72bac84c78fdcd72fe57ce642eda8310ade6a22c6d8";
constexpr const char* kHeaderPasswordKeyHex =
    "7567ab687b8ab9807cdd102d2804af51d7a67e4a76a16559eef365410be67279252c7eb6da183efde2e21810db17"
    "9df6173ba45d4f607bc54487f1173f8f8514c40b5710c7d0fd39a1b890c21597f43e9ca9f2e7b3525f1e5d694755"
    "de9d74df3c9fd0dab01ff45d5e6c9e70e0afdb0e4e72f219be75f7b3cc317566520e210e";
constexpr const char* kAccountSaltHex = "985d1ede4a989b8bdceb4cf2bcd0013d79451e5c64fe4728ef0d0b59";
constexpr const char* kFileKeyHeadHex =
    "5b04284ad4eec6b35320512dee093175ddae55bfdf3a5337a9203c9e4ae30f0169d01fe4f9b6b79dc58a92c24d40"
    "92e3692b";
constexpr const char* kFileKeyTailHex =
    "bfe61f2a3a193b4e2f4d874d7715e80f5d1ba9233585941181953955943d5abc59ee0b59c8cda21322d2d6ce05ec"
    "89739e59b801a8d75ff3c9b5132c1b345b03d434fd07bf16";
constexpr const char* kAlbumSaltBeforeHex =
    "bfefbdf63a048decc98881a93f8ebf2d74545fef28cb7f10d45eed76";
constexpr const char* kAlbumSaltAfterHex =
    "f2ddbd9605dfb9dd790a0fa6c7d9a2c8454e3e15c11cd8049c3b140c";
constexpr const char* kText64Alphabet =
    "USJM605xQWuFE7R1DLH2BeXYsVg+KyfCqdtab4A9rnz38IwO/hmolZNPTGpkijvc";
constexpr const char* kCheckSeparatorOpen = "s_|)";
constexpr const char* kCheckSeparatorMiddle = "rZ67|mjw";
constexpr const char* kCheckSeparatorClose = "-/dj";

// Each rule adds to the one before it: Bytes checks only the length and that there is no NUL;
// Printable also requires every character to be printable; Alphabet also requires distinct
// characters and no '='.
enum class Rule { Bytes, Printable, Alphabet };

// member is a pointer to a KeyMaterial member, so one table lets the code read and validate every
// field without naming it again.
struct Field {
    const char* name;
    std::string KeyMaterial::*member;
    size_t length;
    Rule rule;
};

// These names are the ones override lines must use. The lengths are exact sizes, not maxima: a
// value one byte short is refused.
constexpr Field kFields[] = {
    {"StoredPasswordKey", &KeyMaterial::storedPasswordKey, 128, Rule::Printable},
    {"HeaderUserKey", &KeyMaterial::headerUserKey, 128, Rule::Bytes},
    {"HeaderPasswordKey", &KeyMaterial::headerPasswordKey, 128, Rule::Bytes},
    {"AccountSalt", &KeyMaterial::accountSalt, 28, Rule::Bytes},
    {"FileKeyHead", &KeyMaterial::fileKeyHead, 50, Rule::Bytes},
    {"FileKeyTail", &KeyMaterial::fileKeyTail, 70, Rule::Bytes},
    {"AlbumSaltBefore", &KeyMaterial::albumSaltBefore, 28, Rule::Bytes},
    {"AlbumSaltAfter", &KeyMaterial::albumSaltAfter, 28, Rule::Bytes},
    {"Text64Alphabet", &KeyMaterial::text64Alphabet, 64, Rule::Alphabet},
    {"CheckSeparatorOpen", &KeyMaterial::checkSeparatorOpen, 4, Rule::Printable},
    {"CheckSeparatorMiddle", &KeyMaterial::checkSeparatorMiddle, 8, Rule::Printable},
    {"CheckSeparatorClose", &KeyMaterial::checkSeparatorClose, 4, Rule::Printable},
};

// Accepts digits in either case and returns -1 for anything else, which DecodeHex treats as
// failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An odd length is refused before out is cleared. A bad digit part-way answers false with the
// bytes decoded so far left in out. For example, "4A" gives the single byte 74, and "4a7" gives
// false at once.
bool DecodeHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t k = 0; k < hex.size(); k += 2) {
        const int high = HexDigit(hex[k]), low = HexDigit(hex[k + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

std::string FromHex(const char* hex) {
    std::string bytes;
    DecodeHex(hex, bytes);
    return bytes;
}

// The space itself, control characters and DEL are refused. Where char is signed, bytes of 0x80
// and above compare as negative and fail too.
bool IsPrintable(char c) { return c > ' ' && c < 0x7f; }

// For Alphabet, sorting a copy puts equal characters side by side, so adjacent_find catches any
// repeat; "ABA" sorts to "AAB" and is refused.
bool KeepsRule(const Field& field, const std::string& value) {
    if (value.size() != field.length) return false;
    if (value.find('\0') != std::string::npos) return false;
    if (field.rule == Rule::Bytes) return true;
    if (!std::all_of(value.begin(), value.end(), IsPrintable)) return false;
    if (field.rule == Rule::Printable) return true;
    std::string sorted = value;
    std::sort(sorted.begin(), sorted.end());
    return value.find('=') == std::string::npos &&
           std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Newlines are not in the set because ApplyOverrides has already split on '\n'. Carriage returns
// are, so files with CRLF line ends read the same as others.
std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// An unset or empty variable gives the defaults without a message. A path that cannot be opened
// prints one line and also gives the defaults.
KeyMaterial LoadCurrentKeyMaterial() {
    KeyMaterial material = KeyMaterial::Defaults();
    const char* path = std::getenv("MNEMORA_KEY_MATERIAL");
    if (path == nullptr || *path == '\0') return material;
    std::ifstream file;
    // A directory or device is never opened, so it falls into the cannot-be-read branch below.
    if (platform::IsRegularFile(path)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        std::fprintf(stderr, "Key material file %s cannot be read; using the built-in values\n",
                     path);
        return material;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string problems;
    material.ApplyOverrides(text.str(), &problems);
    // Each problem line already ends in '\n', so the format adds none.
    if (!problems.empty()) std::fprintf(stderr, "Key material file %s: %s", path, problems.c_str());
    return material;
}

}  // namespace

KeyMaterial KeyMaterial::Defaults() {
    KeyMaterial material;
    material.storedPasswordKey = kStoredPasswordKey;
    material.headerUserKey = FromHex(kHeaderUserKeyHex);
    material.headerPasswordKey = FromHex(kHeaderPasswordKeyHex);
    material.accountSalt = FromHex(kAccountSaltHex);
    material.fileKeyHead = FromHex(kFileKeyHeadHex);
    material.fileKeyTail = FromHex(kFileKeyTailHex);
    material.albumSaltBefore = FromHex(kAlbumSaltBeforeHex);
    material.albumSaltAfter = FromHex(kAlbumSaltAfterHex);
    material.text64Alphabet = kText64Alphabet;
    material.checkSeparatorOpen = kCheckSeparatorOpen;
    material.checkSeparatorMiddle = kCheckSeparatorMiddle;
    material.checkSeparatorClose = kCheckSeparatorClose;
    return material;
}

// Lines are applied in order, so a later line for the same name wins. A refused line leaves the
// value that was there before, either the default or an earlier override.
void KeyMaterial::ApplyOverrides(std::string_view text, std::string* problems) {
    const auto complain = [&](std::string_view line, const char* why) {
        if (problems) *problems += std::string(why) + ": " + std::string(line) + "\n";
    };
    while (!text.empty()) {
        // std::min turns a missing '\n' (npos) into the text's size, so a last line without a
        // newline is still read.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        // end + 1 passes the newline; the min keeps the last line from removing past the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        // With no '=', the whole trimmed line becomes the name, and the complaint below shows it.
        const std::string_view name = Trim(line.substr(0, std::min(equals, line.size())));
        const auto field = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&](const Field& f) { return name == f.name; });
        // The value is never echoed: it is key material.
        if (equals == std::string_view::npos || field == std::end(kFields)) {
            complain(name, "unknown entry");
            continue;
        }
        std::string value;
        // Blanks around the '=' and at the line's ends are allowed, but a blank inside the hex
        // digits makes DecodeHex fail.
        if (!DecodeHex(Trim(line.substr(equals + 1)), value) || !KeepsRule(*field, value)) {
            complain(name, "value refused");
            continue;
        }
        this->*(field->member) = value;
    }
}

bool KeyMaterial::IsValid() const {
    return std::all_of(std::begin(kFields), std::end(kFields),
                       [&](const Field& f) { return KeepsRule(f, this->*(f.member)); });
}

// A local static is initialised once, and threads that call at the same time wait for that first
// initialisation to finish.
const KeyMaterial& CurrentKeyMaterial() {
    static const KeyMaterial material = LoadCurrentKeyMaterial();
    return material;
}

// Rc4KeyFromText copies at most 128 bytes and zero-fills the rest; a valid stored key is exactly
// 128 and fills the key.
Rc4Key StoredPasswordKey() { return Rc4KeyFromText(CurrentKeyMaterial().storedPasswordKey); }

Rc4Key BuildHeaderUserKey() { return Rc4KeyFromText(CurrentKeyMaterial().headerUserKey); }

Rc4Key BuildHeaderPasswordKey() { return Rc4KeyFromText(CurrentKeyMaterial().headerPasswordKey); }

// Copies accountSalt.size() bytes, which is 28 while the material is valid, with no NUL. The
// caller must have that much room at position.
void AppendAccountSalt(uint8_t* position) {
    const std::string& salt = CurrentKeyMaterial().accountSalt;
    std::memcpy(position, salt.data(), salt.size());
}

// For a 3-byte user name and a 7-byte password the text is 3 + 50 + 7 + 70 = 130 bytes, and the
// rest of the buffer stays zero. A 300-byte text keeps its first 255 bytes, and byte 255 stays 0.
FileKeyBuffer BuildFileKey(std::string_view userName, std::string_view password) {
    const KeyMaterial& material = CurrentKeyMaterial();
    std::string text;
    text.append(userName).append(material.fileKeyHead).append(password).append(material.fileKeyTail);
    FileKeyBuffer key{};
    std::memcpy(key.data(), text.data(), std::min(text.size(), key.size() - 1));
    return key;
}

// With valid material the result is 28 + text + 28 bytes; "abc" gives 59.
std::string SaltAlbumPassword(std::string_view text) {
    const KeyMaterial& material = CurrentKeyMaterial();
    return material.albumSaltBefore + std::string(text) + material.albumSaltAfter;
}
