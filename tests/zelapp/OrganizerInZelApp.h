#pragma once
// ZELapp with its frame and its organizer over a Folder-Album of the test's own, as the tests of
// the organizer's actions and of what it does on the disk open it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "organizer/OrgView.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OrganizerLink.h"
#include "zelapp/ZELApp.h"

class OrganizerInZelApp : public ::testing::Test {
protected:
    std::string program_ = zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    std::string root_ = testenv::MakeTempFolder("Folder-Album");
    zeltest::ScriptedMessageBoxes boxes_;
    std::unique_ptr<zel::CZELApp> app_;
    std::unique_ptr<zel::CMainFrame> frame_;
    COrgView* view_ = nullptr;

    void SetUp() override {
        app_ = std::make_unique<zel::CZELApp>();
        app_->m_szOrganizerDir = orgfixture::MakeFolder(root_, "Photo Organizer");
        app_->m_szProtectorDir = orgfixture::MakeFolder(root_, "Photo Protector");
        app_->m_szMusicDir = orgfixture::MakeFolder(root_, "Background Music");
    }
    void TearDown() override {
        frame_.reset();
        app_.reset();
        platform::OverrideProgramFolder("");
    }
    void Open() {
        frame_ = std::make_unique<zel::CMainFrame>(
            [this](zel::CMainFrame& frame) { return zel::MakeOrganizerView(*app_, frame); }, nullptr);
        view_ = dynamic_cast<COrgView*>(frame_->ShownView());
        ASSERT_NE(view_, nullptr);
        frame_->show();
    }
};
