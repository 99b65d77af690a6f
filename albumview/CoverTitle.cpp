#include "albumview/CoverTitle.h"
#include "albumview/ThemeNameStrings.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "core/formats/ThemeTables.h"
#include "core/ui/FontThatFits.h"
#include "core/ui/SkinWords.h"
#include "core/ui/UiText.h"

namespace {

// The cover page's size and its plate, as the skin draws them; previews are the page scaled.
constexpr double kPageWidth = 978, kPageHeight = 622;
const QRectF kPlate(534 - 215, 311 - 85, 430, 170);

// The plate's ink is its frame's colour: a theme's accent or dark colour, whichever reads on
// cream. The darkest pixel along the top of the frame is that colour where the frame is a thin
// blend in a small preview, and the ink itself on a page.
QColor PlateInk(const QImage& page, double sx, double sy) {
    const int y = static_cast<int>(kPlate.top() * sy + 0.5);
    QColor ink = Qt::black;
    int darkest = 256;
    for (double x = kPlate.left() + 40; x < kPlate.right() - 40; x += 2) {
        const QColor seen = page.pixelColor(static_cast<int>(x * sx), std::min(y, page.height() - 1));
        if (seen.lightness() < darkest) {
            darkest = seen.lightness();
            ink = seen;
        }
    }
    return ink;
}

// The theme's name as the album settings list it (the table's numbers follow its order).
QString ThemeName(const std::string& theme) {
    const std::vector<std::string>& table = themes::CoverThemes();
    const auto place = std::find(table.begin(), table.end(), theme);
    if (place == table.end())
        return QString::fromStdString(theme);
    const uint32_t number = kFirstCoverName + static_cast<uint32_t>(place - table.begin());
    return UiText(number, theme.c_str());
}

// "coverpg/<theme>.jpg" or "bkimage/cover/<theme>.bmp" (any case, either slash): the theme as
// the table spells it, else empty.
std::string CoverThemeOf(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const auto& [folder, suffix] : {std::pair{"coverpg/", ".jpg"}, std::pair{"bkimage/cover/", ".bmp"}}) {
        const std::string folded = lower(path);
        if (folded.size() > std::string_view(folder).size() + 4 && folded.starts_with(folder) &&
            folded.ends_with(suffix)) {
            const std::string theme =
                path.substr(std::string_view(folder).size(), path.size() - std::string_view(folder).size() - 4);
            const std::string* known = themes::FindCoverTheme(theme);
            return known ? *known : std::string();
        }
    }
    return {};
}

}  // namespace

void DrawCoverTitle(QImage& page, const QString& theme) {
    if (page.isNull())
        return;
    if (page.format() != QImage::Format_RGB32)
        page = page.convertToFormat(QImage::Format_RGB32);
    const double sx = page.width() / kPageWidth, sy = page.height() / kPageHeight;
    const QColor ink = PlateInk(page, sx, sy);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(sx, sy);
    const QString title = CoverTitleWord();
    const QRectF titleBox = kPlate.adjusted(0, -14, 0, -14);
    p.setFont(FontThatFits(SkinTitleFont(60, true), title, titleBox.adjusted(24, 0, -24, 0), Qt::AlignCenter));
    p.setPen(ink);
    p.drawText(titleBox, Qt::AlignCenter, title);
    const QString name = theme.toUpper();
    const QRectF nameBox = kPlate.adjusted(0, 84, 0, -22);
    QFont small = SkinLabelFont(13);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(FontThatFits(small, name, nameBox.adjusted(20, 0, -20, 0), Qt::AlignCenter));
    p.setPen(ink.lighter(130));
    p.drawText(nameBox, Qt::AlignCenter, name);
}

bool WriteCoverWords(std::string_view name, QImage& page) {
    const std::string theme = CoverThemeOf(name);
    if (theme.empty())
        return false;
    DrawCoverTitle(page, ThemeName(theme));
    return true;
}

bool DressCoverEntry(std::string_view name, std::string& bytes) {
    const std::string theme = CoverThemeOf(name);
    if (theme.empty())
        return false;
    // The same entry is dressed once for the same words: a run keeps its language file.
    static std::mutex lock;
    static std::map<std::string, std::pair<std::string, std::string>> dressed;  // key: bytes read, dressed
    const QString themeName = ThemeName(theme);
    const std::string key = std::string(name) + '\n' + (CoverTitleWord() + '\n' + themeName).toStdString();
    {
        std::lock_guard hold(lock);
        const auto found = dressed.find(key);
        if (found != dressed.end() && found->second.first == bytes) {
            bytes = found->second.second;
            return true;
        }
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QImage page = QImageReader(&in).read();
    if (page.isNull())
        return false;
    DrawCoverTitle(page, themeName);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    const bool jpeg = theme.size() + 4 < name.size() && (name.ends_with("jpg") || name.ends_with("JPG"));
    QImageWriter writer(&out, jpeg ? "jpg" : "bmp");
    if (jpeg)
        writer.setQuality(90);
    if (!writer.write(page))
        return false;
    std::string result(written.constData(), static_cast<size_t>(written.size()));
    std::lock_guard hold(lock);
    dressed[key] = {bytes, result};
    bytes = std::move(result);
    return true;
}
