#pragma once
// An account fixture with the Photo Protector folder of its account, whose walk seams (free
// space, flushes, threads) go back to the program's own when the test ends.

#include <string>

#include "protector/ProtectorFolder.h"
#include "protector/WalkFlush.h"
#include "tests/protector/AccountFixture.h"

namespace protectortest {

class ProtectorFolderFixture : public AccountFixture {
protected:
    CProtectorFolder protector_{account_, folder_};

    void TearDown() override {
        CProtectorFolder::SetFreeSpaceProbe({});
        SetProtectorWalkFlusher({});
        SetProtectorWalkThreads(0);
        AccountFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
};

}  // namespace protectortest
