/*
 * Checks what the decorative and informative windows show and how they close. The bevel and the
 * icon are painted into images and compared pixel by pixel, with a background colour that reveals
 * unpainted places; the splash, about and sound error windows are read through their widgets. Each
 * test calls TestApp before it makes a widget or picture. Global state that a test changes, such
 * as the colour depth or the help viewer, is put back or freed at its end.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTextBrowser>
#include <QTimer>

#include "About.h"
#include "Globals.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "Presentation.h"
#include "Splash.h"
#include "SuperBevel.h"
#include "TestApp.h"
#include "WaveError.h"

namespace {

const QColor Ground(10, 20, 30);
// The eight colours differ in red alone, so a pixel tells which ring painted it and whether as
// highlight or shadow.
const QColor H1(1, 0, 0), S1(2, 0, 0), H2(3, 0, 0), S2(4, 0, 0), H3(5, 0, 0), S3(6, 0, 0), H4(7, 0, 0),
    S4(8, 0, 0);

// The canvas may be larger than the bevel, so paint that strays beyond w by h shows against
// Ground.
QImage Rings(TSuperBevel& bevel, int w, int h, int canvasW, int canvasH) {
    QImage img(canvasW, canvasH, QImage::Format_RGB32);
    img.fill(Ground);
    QPainter p(&img);
    bevel.PaintRings(p, w, h);
    return img;
}

void DistinctColours(TSuperBevel& b) {
    b.setHighlight1(H1);
    b.setShadow1(S1);
    b.setHighlight2(H2);
    b.setShadow2(S2);
    b.setHighlight3(H3);
    b.setShadow3(S3);
    b.setHighlight4(H4);
    b.setShadow4(S4);
}

}  // namespace

TEST(SuperBevel, DefaultRingsOfA40By40Bevel) {
    TestApp();
    TSuperBevel bevel;
    EXPECT_EQ(bevel.size(), QSize(40, 40));
    const QColor face = bevel.palette().color(QPalette::Button);
    EXPECT_EQ(bevel.Highlight1(), face);
    EXPECT_EQ(bevel.Shadow1(), QColor(Qt::black));
    EXPECT_EQ(bevel.Highlight2(), bevel.palette().color(QPalette::Light));
    EXPECT_EQ(bevel.Shadow2(), bevel.palette().color(QPalette::Dark));
    // The third and fourth rings start in the face colour, so they do not stand out until they are
    // given colours.
    for (const QColor& c : {bevel.Highlight3(), bevel.Shadow3(), bevel.Highlight4(), bevel.Shadow4()}) EXPECT_EQ(c, face);

    DistinctColours(bevel);
    const QImage img = Rings(bevel, 40, 40, 40, 40);
    const QColor highlight[4] = {H1, H2, H3, H4}, shadow[4] = {S1, S2, S3, S4};
    for (int i = 0; i < 4; ++i) {
        // Ring i runs along the rectangle from i to 39 - i. The highlight owns both left corners
        // and the shadow both right ones: in ring 0, (0, 39) is highlight and (39, 0) is shadow.
        // The four loops share no pixel.
        for (int y = i; y <= 39 - i; ++y) EXPECT_EQ(img.pixelColor(i, y), highlight[i]) << i << "," << y;
        for (int x = i; x <= 38 - i; ++x) EXPECT_EQ(img.pixelColor(x, i), highlight[i]) << i << "," << x;
        for (int y = i; y <= 38 - i; ++y) EXPECT_EQ(img.pixelColor(39 - i, y), shadow[i]) << i << "," << y;
        for (int x = i + 1; x <= 39 - i; ++x) EXPECT_EQ(img.pixelColor(x, 39 - i), shadow[i]) << i << "," << x;
    }
    // Four rings leave the inner 32 by 32 pixels, 4 to 35 each way, unpainted.
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 36; ++x) ASSERT_EQ(img.pixelColor(x, y), Ground) << x << "," << y;
}

TEST(SuperBevel, ATinyBevelDrawsInnerRingsOverOuterOnesAndNothingOutside) {
    TestApp();
    TSuperBevel bevel;
    DistinctColours(bevel);
    const QImage img = Rings(bevel, 5, 3, 8, 6);
    // Ring i has its left edge in column i and its right edge in column 4 - i. For i = 3 the edges
    // have crossed, so H4 lands in column 3 and S4 in column 1, over the second ring. In column 2
    // both edges of the third ring meet.
    const QColor expected[3][5] = {{H1, S4, H3, H4, S1}, {H1, S4, S3, H4, S1}, {H1, S4, S3, H4, S1}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(img.pixelColor(x, y), (x < 5 && y < 3) ? expected[y][x] : Ground) << x << "," << y;
}

TEST(Presentation, VersionTextsAndTheIconOnBothDepths) {
    TestApp();
    EXPECT_EQ(VersionText(), "Version 1.01");
    // The minor number is padded to two digits, so 0 becomes "00" while 12 stays as it is.
    EXPECT_EQ(FormatVersion(1, 0), "1.00");
    EXPECT_EQ(FormatVersion(2, 12), "2.12");

    for (int depth : {8, 24}) {
        const QImage picture = IconPicture(depth);
        // Two squares of 72 pixels side by side: the icon on the left, its mask on the right. A
        // black mask pixel belongs to the figure, a white one to the background.
        ASSERT_EQ(picture.size(), QSize(144, 72));
        int inside = 0;
        for (int y = 0; y < 72; ++y) {
            for (int x = 0; x < 72; ++x) {
                // The bit mask drops the alpha byte, so only the colour is compared.
                const QRgb mask = picture.pixel(72 + x, y) & 0xFFFFFF;
                const QRgb icon = picture.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(mask == 0 || mask == 0xFFFFFF);
                if (mask) {
                    ASSERT_EQ(icon, 0u) << "icon must be black outside its mask";
                } else {
                    ++inside;
                }
                if (depth == 8) {
                    // The colour cube has six levels per channel, 0 to 255 in steps of 51, so each
                    // channel must divide by 51.
                    for (int shift : {0, 8, 16}) ASSERT_EQ(((icon >> shift) & 0xFF) % 51, 0u) << "8-bit colours lie on the cube";
                }
            }
        }
        EXPECT_GT(inside, 72 * 72 / 3);  // a real figure, not a speck
        EXPECT_LT(inside, 72 * 72);
    }
    // The screen's depth chooses the picture; the background shows outside the figure.
    const QImage at8 = ComposeIcon(8, Ground), at16 = ComposeIcon(16, Ground);
    const QImage p8 = IconPicture(8), p24 = IconPicture(24);
    EXPECT_EQ(at8.pixelColor(0, 0), Ground);
    bool differ = false;
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 72; ++x) {
            // The mask of the 8-bit picture serves for both results, so the two pictures must
            // share one outline.
            const bool inFigure = (p8.pixel(72 + x, y) & 0xFFFFFF) == 0;
            EXPECT_EQ(at8.pixel(x, y), inFigure ? p8.pixel(x, y) : Ground.rgb());
            EXPECT_EQ(at16.pixel(x, y), inFigure ? p24.pixel(x, y) : Ground.rgb());
            differ |= at8.pixel(x, y) != at16.pixel(x, y);
        }
    }
    // If both pictures were equal, the comparisons above could not tell which one had been chosen.
    EXPECT_TRUE(differ);
}

TEST(Splash, ShowsTitleVersionNoticeAndAnEmptyBar) {
    TestApp();
    TSplashForm splash;
    splash.show();
    EXPECT_EQ(splash.size(), QSize(321, 137));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.lblTitle->text(), "Zorbin 2");
    EXPECT_EQ(splash.lblVersion->text(), "Version 1.01");
    // The expected text comes from the same function and year, so the test does not depend on a
    // fixed year.
    EXPECT_EQ(splash.lblNotice->text().toStdString(), NoticeLine(NoticeYear));
    EXPECT_EQ(splash.Label5->text(), "Loading...");
    EXPECT_EQ(splash.Bar->minimum(), 0);
    EXPECT_EQ(splash.Bar->maximum(), 100);
    EXPECT_EQ(splash.Bar->value(), 0);
    EXPECT_EQ(splash.SuperBevel1->geometry(), QRect(0, 0, 321, 137));
    EXPECT_EQ(splash.IconPic->size(), QSize(72, 72));
}

TEST(About, EveryShowingHoldsExactlyTheFourRows) {
    TestApp();
    const int32_t saved = ColorDepth;
    TAboutForm about;
    // The depth changes between showings, so the last row must be read anew each time. The
    // repeated 8 shows that a further showing replaces the rows instead of adding four more.
    for (int32_t depth : {24, 8, 8}) {
        ColorDepth = depth;
        about.show();
        EXPECT_EQ(about.windowTitle(), "About Zorbin 2");
        EXPECT_EQ(about.lblTitle->text(), "Zorbin 2");
        EXPECT_EQ(about.lblVersion->text(), "Version 1.01");
        EXPECT_EQ(about.lblNotice->text().toStdString(), NoticeLine(NoticeYear));
        ASSERT_EQ(about.ListView->topLevelItemCount(), 4);
        const char* rows[4][2] = {{"Engine version:", "1.00"},
                                  {"Savegame version:", "1.00"},
                                  {"Levelfile version:", "1.01"},
                                  {"Graphics mode:", depth == 8 ? "8-bit" : "24-bit"}};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(about.ListView->topLevelItem(r)->text(0), rows[r][0]);
            EXPECT_EQ(about.ListView->topLevelItem(r)->text(1), rows[r][1]);
        }
        EXPECT_TRUE(about.OKBtn->isDefault());
        about.hide();
    }
    EXPECT_EQ(about.size(), QSize(322, 253));
    EXPECT_GE(about.ListView->columnWidth(0), 100);
    // The first column is at least 100 wide and the second takes what remains of 261.
    EXPECT_EQ(about.ListView->columnWidth(0) + about.ListView->columnWidth(1), 261);
    ColorDepth = saved;
}

TEST(WaveError, TextBoxButtonsAndHowTheNoticeCloses) {
    TestApp();
    // Set before the Help button is clicked, since the viewer needs to know where its pages are.
    SetHelpFile(std::string(ZORBIN2_BUILD_DIR) + "/help/index.html");
    TWaveErrorForm notice;
    EXPECT_EQ(notice.windowTitle(), "Sound Error");
    EXPECT_EQ(notice.Label1->text().toStdString(),
              "Zorbin 2 was unable to open the wave output device. This is possibly because another program is "
              "currently using it. Zorbin 2 will be unable to play sounds until you stop or close the program "
              "that is using the wave output device. If, after that, you still have trouble getting sounds to "
              "play, consult the help file. \n\nIf all else fails, feel free to contact me.");
    EXPECT_EQ(notice.Label1->size(), QSize(369, 105));
    EXPECT_TRUE(notice.Label1->wordWrap());
    EXPECT_EQ(notice.NoShowBox->text(), "&Don't show this message again.");
    EXPECT_FALSE(notice.NoShowBox->isChecked());
    EXPECT_TRUE(notice.OKBtn->isDefault());

    // Escape leaves it open; Help opens topic 1270 and leaves it open; OK closes it.
    notice.show();
    // A QDialog normally closes as rejected on Escape, so this notice has to hold the key back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&notice, &escape);
    EXPECT_TRUE(notice.isVisible());
    notice.Button2->click();
    EXPECT_TRUE(notice.isVisible());
    // Stops the test before the next line would use a null pointer.
    ASSERT_NE(HelpViewerWindow(), nullptr);
    EXPECT_EQ(HelpViewerWindow()->findChild<QTextBrowser*>()->source().fileName(), "sound.html");
    notice.OKBtn->click();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(notice.result(), QDialog::Accepted);

    // The close box closes it too, and the box keeps its state between showings.
    notice.NoShowBox->setChecked(true);
    notice.show();
    notice.close();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(notice.NoShowBox->isChecked());
    // The viewer is a window of its own and does not go with the notice, so it is freed here.
    FreeHelpViewer();
}
