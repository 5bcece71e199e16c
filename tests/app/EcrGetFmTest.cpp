// The model chooser window: the levels manufacturer, model and ROM version
// in order, the last line pre-selected, the list's height, and that only
// the chosen model survives the choice.

#include "AppStartup.h"
#include "EcrGetFm.h"
#include "EcrModelUnit.h"
#include "InputGuards.h"
#include "ModalDriver.h"
#include "ObjPerst.h"
#include "QtPrinters.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A small chooser tree whose objects count themselves: a top level with two
// manufacturers, "Acme" with two models, model "X" with three ROM versions.
int g_alive = 0;

template <int N> struct Counted {
    Counted() { ++g_alive; }
    ~Counted() { --g_alive; }
};

#define CHOOSER_CLASS(Name, Mfg, Model, Rom, Mode, Subs)                                    \
    class Name : public tEcr, Counted<__LINE__> {                                           \
        RUV_CLASS(Name, tEcr)                                                               \
    protected:                                                                              \
        const TEcrModelDesc& Desc() const override                                          \
        {                                                                                   \
            static const TEcrModelDesc desc{Mfg, Model, Rom, Mode, EcrDriver::None, Subs, {}, {}}; \
            return desc;                                                                    \
        }                                                                                   \
    };

const char* const kTopSubs[] = {"tEcrChooseZeta", "tEcrChooseAcme"};
const char* const kAcmeSubs[] = {"tEcrChooseY", "tEcrChooseX"};
const char* const kXSubs[] = {"tEcrChooseX30", "tEcrChooseX10", "tEcrChooseX20"};
const std::span<const char* const> kLeaf;

CHOOSER_CLASS(tEcrChooseTop, "", "", "", 0, kTopSubs)
CHOOSER_CLASS(tEcrChooseZeta, "Zeta", "", "", -1, kLeaf)
CHOOSER_CLASS(tEcrChooseAcme, "Acme", "", "", 1, kAcmeSubs)
CHOOSER_CLASS(tEcrChooseY, "Acme", "Y", "", -1, kLeaf)
CHOOSER_CLASS(tEcrChooseX, "Acme", "X", "", 2, kXSubs)
CHOOSER_CLASS(tEcrChooseX10, "Acme", "X", "1.0", -1, kLeaf)
CHOOSER_CLASS(tEcrChooseX20, "Acme", "X", "2.0", -1, kLeaf)
CHOOSER_CLASS(tEcrChooseX30, "Acme", "X", "3.0", -1, kLeaf)

void registerTree()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAppLibrary();
    RegisterStreamable<tEcrChooseTop>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseZeta>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseAcme>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseY>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseX>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseX10>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseX20>({ReadEcr}, {WriteEcr});
    RegisterStreamable<tEcrChooseX30>({ReadEcr}, {WriteEcr});
}

// What one level of the chooser showed.
struct Level {
    QString Caption;
    QStringList Lines;
    int Selected;
    int ListHeight;
};

// Answers the next chooser windows by clicking the given lines ("" closes
// the window without a choice) and records what each showed.
void Answer(std::vector<Level>& seen, QStringList clicks)
{
    if (clicks.isEmpty())
        return;
    WhenModal<TfmEcrGet>([&seen, clicks](TfmEcrGet* fm) mutable {
        QStringList lines;
        for (int i = 0; i < fm->lbMfgGet->count(); ++i)
            lines << fm->lbMfgGet->item(i)->text();
        seen.push_back({fm->windowTitle(), lines, fm->lbMfgGet->currentRow(), fm->lbMfgGet->height()});
        const QString click = clicks.takeFirst();
        QTest::qWait(ClickGuard::HoldMs() + 20); // past the click that opened the window
        Answer(seen, clicks); // the next level opens from inside this click
        const QList<QListWidgetItem*> found = fm->lbMfgGet->findItems(click, Qt::MatchExactly);
        if (click.isEmpty() || found.isEmpty()) {
            fm->reject();
            return;
        }
        const QRect r = fm->lbMfgGet->visualItemRect(found.first());
        QTest::mouseClick(fm->lbMfgGet->viewport(), Qt::LeftButton, {}, r.center());
    });
}

} // namespace

TEST(ModelChooser, OffersManufacturerModelAndRomVersionAndOnlyTheChosenModelSurvives)
{
    registerTree();
    const int before = g_alive;
    std::vector<Level> seen;
    Answer(seen, {"Acme", "X", "2.0"});
    std::unique_ptr<tEcr> chosen;
    {
        auto top = CreateEcr("tEcrChooseTop", nullptr);
        chosen = tEcr::GetModel(std::move(top));
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ClassName(), "tEcrChooseX20");
    EXPECT_EQ(g_alive, before + 1) << "every other candidate of every level is freed";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Caption, "Select Manufacturer");
    EXPECT_EQ(seen[0].Lines, QStringList({"Acme", "Zeta"}));
    EXPECT_EQ(seen[1].Caption, "Select Model");
    EXPECT_EQ(seen[1].Lines, QStringList({"X", "Y"}));
    EXPECT_EQ(seen[2].Caption, "Select ROM Version");
    EXPECT_EQ(seen[2].Lines, QStringList({"1.0", "2.0", "3.0"}));
    for (const Level& l : seen)
        EXPECT_EQ(l.Selected, l.Lines.size() - 1) << "the last line is selected";
    chosen.reset();
    EXPECT_EQ(g_alive, before);

    // Closed without a click at the second level: nothing survives.
    seen.clear();
    Answer(seen, {"Acme", ""});
    EXPECT_EQ(tEcr::GetModel(CreateEcr("tEcrChooseTop", nullptr)), nullptr);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(g_alive, before);

    // Clicking the line already selected chooses it.
    seen.clear();
    Answer(seen, {"Zeta"});
    chosen = tEcr::GetModel(CreateEcr("tEcrChooseTop", nullptr));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ClassName(), "tEcrChooseZeta");
}

TEST(ModelChooser, TheTecModelsThroughTheInstalledWindow)
{
    registerTree();
    std::vector<Level> seen;
    Answer(seen, {"Tec", "SL9000", "2.8"});
    std::unique_ptr<tEcr> m = tEcr::CreateBySelection(nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ClassName(), "tEcrTecSL9000V28");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].Lines, QStringList({"1350", "Fs1450", "Fs1650", "Fs2600", "Ma1450", "Ma1535", "Ma1650", "SL9000"}));
    EXPECT_EQ(seen[2].Lines, QStringList({"1.0", "2.3", "2.8"}));
}

TEST(ModelChooser, TheListShrinksToItsLines)
{
    struct Case {
        int lines, lineHeight, listHeight, expected;
    };
    const Case cases[] = {
        {1, 14, 140, 28},  // one line shows one line (and room for another)
        {5, 14, 140, 84},  // five lines in a list for ten: six lines high
        {9, 14, 140, 140}, // 126 < 140: still shrinks to ten lines
        {10, 14, 140, 140},
        {20, 14, 140, 140}, // a full list keeps its height
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooserListHeight(c.lines, c.lineHeight, c.listHeight), c.expected) << c.lines;

    TfmEcrGet fm("Select Model");
    EXPECT_EQ(fm.size(), QSize(191, 156));
    fm.AddItems({"A", "B", "C", "D", "E"});
    fm.show();
    const int line = fm.lbMfgGet->sizeHintForRow(0);
    EXPECT_EQ(fm.lbMfgGet->height(), 6 * line + 2 * fm.lbMfgGet->frameWidth());
    EXPECT_EQ(fm.lbMfgGet->currentRow(), 4);
    EXPECT_EQ(fm.ChosenIndex(), -1) << "the pre-selection is no choice";
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ModelChooser.png")));
}
