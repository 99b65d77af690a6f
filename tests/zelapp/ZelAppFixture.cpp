/*
 * Builds fixtures for the app tests: plain-coloured skin pictures, a temporary program folder
 * whose skin archive holds them as 24-bit BMP entries, and a message-box answerer that records
 * each box shown. MakeProgramFolder writes each picture to a scratch BMP in the new folder, copies
 * its bytes into the archive and deletes the scratch file, then makes the new folder the program
 * folder. ScriptedMessageBoxes installs its answerer when built and clears it when destroyed, so
 * it must outlive every box a test triggers.
 */
#include "tests/zelapp/ZelAppFixture.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "core/formats/ZipWriter.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

namespace zeltest {

QImage SkinBody(int redMargin) {
    QImage body(994, 624, QImage::Format_RGB32);
    body.fill(QColor(0xD8, 0xC8, 0xA0));
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < redMargin; ++x) body.setPixel(x, y, qRgb(0xFF, 0, 0));
    return body;
}

QImage SkinHeader() {
    QImage header(1008, 64, QImage::Format_RGB32);
    header.fill(QColor(0x60, 0x40, 0x20));
    return header;
}

std::string MakeProgramFolder(const QImage& body, const QImage& header,
                              const std::map<std::string, std::string>& moreEntries) {
    const std::string folder = testenv::MakeTempFolder("prog") + "/";
    CZipWriter archive;
    archive.Create(folder + "bkimage2.dat");
    const std::pair<const char*, const QImage*> pictures[] = {{"bkimage/bkbody1.bmp", &body},
                                                              {"bkimage/bkhead1_l.bmp", &header}};
    for (const auto& [name, picture] : pictures) {
        if (picture->isNull())
            continue;
        // One scratch name serves both pictures, and each scratch file is removed before the next
        // one is written.
        const std::string file = folder + "picture.bmp";
        SaveDibToPath(BitmapToDib(*picture, BI_RGB, 24), file);
        archive.AddBuffer(testenv::ReadFile(file), name);
        std::remove(file.c_str());
    }
    for (const auto& [name, bytes] : moreEntries) archive.AddBuffer(bytes, name);
    archive.Close();
    platform::OverrideProgramFolder(folder);
    return folder;
}

ScriptedMessageBoxes::ScriptedMessageBoxes(int answer) : answer(answer) {
    zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string& caption, uint32_t type) {
            shown.push_back({text, caption, type});
            // The answer is read through this at each call, so a test that changes answer after
            // construction gets the new value for later boxes.
            return this->answer;
        });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    zel::SetZelMessageBoxAnswerer({});
}

}  // namespace zeltest
