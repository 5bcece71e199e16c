/*
 * Checks the wait window as built: its title, default line, fixed size and label placement, and
 * that it is a tool window without a close button. It then opens one with Open, changes its line
 * through the IWaitMessage interface and saves a picture of it.
 */
#include "WaitMessage.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(WaitMessage, ShowsItsCentredLine)
{
    TfrmWaitMessage fresh;
    EXPECT_EQ(fresh.windowTitle(), "Database Message");
    EXPECT_EQ(fresh.OpenMessage->text(), "Opening Database... Please Wait");
    EXPECT_EQ(fresh.size(), QSize(266, 81));
    EXPECT_EQ(fresh.OpenMessage->geometry(), QRect(16, 8, 233, 65));
    EXPECT_TRUE(fresh.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(fresh.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    std::unique_ptr<TfrmWaitMessage> w = TfrmWaitMessage::Open(QStringLiteral("Loading Scripts..."));
    EXPECT_TRUE(w->isVisible());
    IWaitMessage& wait = *w;
    wait.SetText(QStringLiteral("Opening New Table... Please Wait"));
    EXPECT_EQ(w->OpenMessage->text(), "Opening New Table... Please Wait");
    const QImage image = w->grab().toImage();
    EXPECT_EQ(image.size(), QSize(266, 81));
    EXPECT_TRUE(image.save(QStringLiteral(RUV_TEST_BINARY_DIR "/WaitMessage.png")));
}
