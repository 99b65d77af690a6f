// Every test of the players gets a temporary folder of its own: the extraction folders a test
// leaves held (its player still "running" in this process) or busy must not decide where the
// next test unpacks, whatever the order or the repetition.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/TestEnvironment.h"

namespace {

class TempFolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        const char* shared = std::getenv("TMPDIR");
        m_shared = shared ? shared : "";
        setenv("TMPDIR", testenv::MakeTempFolder("tmp").c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (m_shared.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_shared.c_str(), 1);
    }
    std::string m_shared;
};

const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TempFolderPerTest);
    return true;
}();

}  // namespace
