/*
 * Converts between the 224-byte record and OptionBlock's texts at the offsets OptionBlock.h fixes,
 * through fixedtext::Load and Store. The reserved bytes are copied through unchanged both ways, so
 * a record that is read and then written keeps them.
 */
#include "core/account/OptionBlock.h"

#include <algorithm>
#include <cstring>

#include "platform/FixedText.h"

// Copying into a zeroed record first makes fields past a short input read as empty. Input bytes
// past 224 are ignored.
OptionBlock OptionBlock::FromBytes(std::span<const uint8_t> bytes) {
    Bytes record{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), record.begin());
    OptionBlock block;
    block.userName = fixedtext::Load(record.data() + kUserNameOffset, kUserNameSize);
    block.passwordTail = fixedtext::Load(record.data() + kPasswordTailOffset, kPasswordTailSize);
    block.checkDigest = fixedtext::Load(record.data() + kCheckDigestOffset, kCheckDigestSize);
    block.root = fixedtext::Load(record.data() + kRootOffset, kRootSize);
    std::copy_n(record.begin() + kReservedOffset, kReservedSize, block.reserved.begin());
    return block;
}

// The record starts zeroed, so every byte after a field's text is zero.
OptionBlock::Bytes OptionBlock::ToBytes() const {
    Bytes record{};
    fixedtext::Store(record.data() + kUserNameOffset, kUserNameSize, userName);
    fixedtext::Store(record.data() + kPasswordTailOffset, kPasswordTailSize, passwordTail);
    fixedtext::Store(record.data() + kCheckDigestOffset, kCheckDigestSize, checkDigest);
    fixedtext::Store(record.data() + kRootOffset, kRootSize, root);
    std::copy(reserved.begin(), reserved.end(), record.begin() + kReservedOffset);
    return record;
}
