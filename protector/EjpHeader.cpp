/*
 * Turns an EjpHeader into its 120-byte layout and back, field by field at fixed offsets, with
 * integers little-endian. It also builds a header for a user name and password. MakeEjpHeader
 * joins the current key material's separators with the pair into a check text, whose MD5 fills the
 * check field. It enciphers the user name and the password tail, each under its own header key,
 * and stores time, pwn and version text as given. ToBytes and FromBytes cover every field, so a
 * header read back from its bytes compares equal to the one written.
 */
#include "protector/EjpHeader.h"

#include <algorithm>
#include <string>

#include "core/account/AccountRecord.h"
#include "core/account/KeyMaterial.h"
#include "core/account/Md5.h"
#include "core/account/Rc4.h"
#include "platform/ByteOrder.h"
#include "platform/FixedText.h"

namespace {

template <size_t N>
void CopyOut(const std::array<uint8_t, N>& field, uint8_t* at) {
    std::copy(field.begin(), field.end(), at);
}

template <size_t N>
void CopyIn(const uint8_t* at, std::array<uint8_t, N>& field) {
    std::copy_n(at, N, field.begin());
}

// A text field: the text, NUL-terminated and zero-filled, enciphered over the whole field.
template <size_t N>
std::array<uint8_t, N> EncipheredField(std::string_view text, const Rc4Key& key) {
    // Zero-initialised so the bytes after the text's end are zeros, and all N bytes, padding
    // included, go through the cipher.
    std::array<uint8_t, N> field{};
    fixedtext::Store(field.data(), N, text);
    Rc4CryptWithKey(field.data(), key, N);
    return field;
}

}  // namespace

EjpHeader EjpHeader::FromBytes(const Bytes& bytes) {
    EjpHeader header;
    CopyIn(bytes.data() + kMagicOffset, header.magic);
    header.version = le::Read32(bytes.data() + kVersionOffset);
    CopyIn(bytes.data() + kCheckOffset, header.check);
    CopyIn(bytes.data() + kUserNameOffset, header.userName);
    CopyIn(bytes.data() + kPasswordTailOffset, header.passwordTail);
    // Time is read signed, unlike version and pwn, matching the signed field it fills.
    header.time = le::ReadS32(bytes.data() + kTimeOffset);
    header.pwn = le::Read32(bytes.data() + kPwnOffset);
    CopyIn(bytes.data() + kVersionTextOffset, header.versionText);
    return header;
}

EjpHeader::Bytes EjpHeader::ToBytes() const {
    Bytes bytes{};
    CopyOut(magic, bytes.data() + kMagicOffset);
    le::Write32(bytes.data() + kVersionOffset, version);
    CopyOut(check, bytes.data() + kCheckOffset);
    CopyOut(userName, bytes.data() + kUserNameOffset);
    CopyOut(passwordTail, bytes.data() + kPasswordTailOffset);
    le::WriteS32(bytes.data() + kTimeOffset, time);
    le::Write32(bytes.data() + kPwnOffset, pwn);
    CopyOut(versionText, bytes.data() + kVersionTextOffset);
    return bytes;
}

EjpHeader MakeEjpHeader(std::string_view userName, std::string_view password, uint32_t pwn,
                        std::string_view versionText, int32_t time) {
    const KeyMaterial& material = CurrentKeyMaterial();
    EjpHeader header;

    // The check proves name and password together; a file of another account or an older
    // password fails on it before anything is written.
    std::string checkText = material.checkSeparatorOpen;
    checkText.append(password).append(material.checkSeparatorMiddle).append(userName);
    checkText.append(material.checkSeparatorClose);
    // The digest fills the first 16 of the 32 check bytes; the other 16 stay zero from the field's
    // value-initialisation.
    Md5Digest(checkText.data(), checkText.size(), header.check.data());

    header.userName = EncipheredField<EjpHeader::kUserNameSize>(userName, BuildHeaderUserKey());
    // The user name and the password tail each get their own key, so the two fields are enciphered
    // independently.
    header.passwordTail = EncipheredField<EjpHeader::kPasswordTailSize>(PasswordTail(password),
                                                                         BuildHeaderPasswordKey());
    header.time = time;
    header.pwn = pwn;
    fixedtext::Store(header.versionText.data(), header.versionText.size(), versionText);
    return header;
}
