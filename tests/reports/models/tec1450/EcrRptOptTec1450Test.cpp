// The option dialogs of the FS 1450 and MA 1450 reports: the choices each
// report gets, the stored options shown, what Accept writes and that Cancel
// writes nothing; and the windows, offscreen.

#include "EcrModelUnit.h"
#include "EcrRptOptFrmU.h"
#include "RecordingUi.h"
#include "ModelLibraries.h"
#include "models/tec1450/EcrRptOptTec1450Range.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lists the radio groups that both exist and are visible, in the order RadioGroups gives them,
// then the range box last; the tests compare against exact ordered lists, so this order is part of
// what they check.
QStringList shownGroups(ReportOptions& o)
{
    QStringList out;
    for (OptRadioGroup* g : o.RadioGroups())
        if (g->Exists() && g->Visible)
            out << g->Name;
    if (o.gbRange.Exists() && o.gbRange.Visible)
        out << o.gbRange.Name;
    return out;
}

// m_rpt points into m_model, and both are replaced by every dialogOf call, so a test works only
// with the model and report it created most recently.
class Tec1450OptionsTest : public ::testing::Test {
protected:
    // Registering the model libraries lets CreateEcr build a model from its class name.
    void SetUp() override { RegisterModelLibraries(); }
    // The dialog the model's report of that class asks for, loaded.
    std::unique_ptr<ReportOptions> dialogOf(const char* model, const char* rpt)
    {
        // The unique_ptr assignment destroys the previous model, and m_rpt is reset from the new
        // model on the next line.
        m_model = CreateEcr(QLatin1String(model), nullptr);
        m_rpt = m_model->FindRptByClass(QLatin1String(rpt));
        EXPECT_NE(m_rpt, nullptr) << rpt;
        // The first ten options and numbers are zeroed so that every dialog starts from the same
        // stored state, whatever the model's defaults are.
        for (int i = 0; i < 10; ++i) {
            m_rpt->Opts[size_t(i)] = 0;
            m_rpt->OptNums[size_t(i)] = 0;
        }
        // Opts[3] acts as a sentinel: the Accept test checks that it is still 103 afterwards, and
        // the Cancel test compares the whole array including this slot.
        m_rpt->Opts[3] = 103; // never shown nor written
        return load();
    }
    // Builds a fresh dialog from the report's current options, so values written straight into
    // Opts or OptNums show up after calling load again.
    std::unique_ptr<ReportOptions> load()
    {
        std::unique_ptr<ReportOptions> o = CreateReportOptions(m_rpt->GetOptFrmClass()->ClassName(), *m_rpt);
        EXPECT_NE(o, nullptr);
        if (o)
            o->LoadOptions();
        return o;
    }
    RecordingUi ui;
    std::unique_ptr<tEcr> m_model;
    tEcrRpt* m_rpt = nullptr;
};

} // namespace

TEST_F(Tec1450OptionsTest, EachReportGetsItsChoices)
{
    // An empty range list means the dialog offers no range choices at all.
    struct Case {
        const char* model;
        const char* rpt;
        const char* dialog;
        QStringList mode, area, range;
    };
    const QStringList xz{"Read Reports (X)", "Reset Reports (Z)"};
    const QStringList both{"Daily", "Periodic (GT)"};
    const Case cases[] = {
        {"tEcrTecFs1450", "tEcrRptTec1450Cashier", "TfmEcrRptOptTec1450", xz, both, {}},
        {"tEcrTecFs1450", "tEcrRptTec1450Financial", "TfmEcrRptOptTec1450", xz, both, {}},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Cashier", "TfmEcrRptOptTec1450", xz, both, {}},
        {"tEcrTecMa1450", "tEcrRptTecMa1450Financial", "TfmEcrRptOptTec1450", xz, both, {}},
        {"tEcrTecFs1450", "tEcrRptTecMedia", "TfmEcrRptOptTec1450", {"Read Reports (X)"}, {"Daily"}, {}},
        {"tEcrTecMa1450", "tEcrRptTecCustomer", "TfmEcrRptOptTec1450Cust", {"Read Reports (X)"}, both,
         {"All", "Customer Range"}},
        {"tEcrTecFs1450", "tEcrRptTecPLU", "TfmEcrRptOptTec1450PLU", xz, both, {"All", "PLU Range"}},
        {"tEcrTecMa1450", "tEcrRptTecPLUByDept", "TfmEcrRptOptTec1450PLU", xz, both, {"All", "PLU Range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt);
        std::unique_ptr<ReportOptions> o = dialogOf(c.model, c.rpt);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->ClassName(), QLatin1String(c.dialog));
        EXPECT_EQ(o->rgMode.Items, c.mode);
        EXPECT_EQ(o->rgArea.Items, c.area);
        EXPECT_EQ(o->rgRange.Items, c.range);
        // The dialog offers no register choice, because the report covers the register alone.
        EXPECT_FALSE(o->rgType.Exists() || o->gbRegisters.Exists || o->rgConsolidate.Exists())
            << "no register choice: the register alone";
        // The Z options show only in the second mode.
        EXPECT_FALSE(o->rgZReport.Visible && o->rgZReport.Exists());
        // Only reports that offer both X and Z can switch to the reset mode; selecting item 1
        // reveals the two Z report choices.
        if (c.mode.size() == 2) {
            o->ClickItem(o->rgMode, 1);
            EXPECT_TRUE(o->rgZReport.Visible);
            EXPECT_EQ(o->rgZReport.Items, (QStringList{"Clear Data and Create Report", "Clear Data Only"}));
        }
    }
}

TEST_F(Tec1450OptionsTest, StoredOptionsShowAndAcceptWritesThem)
{
    // The customer dialog: a range of 100 to 250 shown and written back.
    std::unique_ptr<ReportOptions> o = dialogOf("tEcrTecMa1450", "tEcrRptTecCustomer");
    // Opts[1] = 1 selects "Periodic (GT)". OptNums[0] = 1 turns the range on, and OptNums[1] and
    // [2] hold its bounds.
    m_rpt->Opts[1] = 1;
    m_rpt->Opts[2] = 1; // a reset it does not offer: shown and written as X
    m_rpt->OptNums[0] = 1;
    m_rpt->OptNums[1] = 100;
    m_rpt->OptNums[2] = 250;
    o = load();
    EXPECT_EQ(o->rgArea.ItemIndex, 1);
    // The customer report offers only the X mode, so the stored reset shows as index 0.
    EXPECT_EQ(o->rgMode.ItemIndex, 0);
    EXPECT_EQ(o->rgRange.ItemIndex, 1);
    EXPECT_EQ(o->gbRange.Edits[0].Text, "100");
    EXPECT_EQ(o->gbRange.Edits[1].Text, "250");
    EXPECT_EQ(o->gbRange.Edits[0].MaxLength, 12);
    // No rgZReport appears here, because the mode shown is X.
    EXPECT_EQ(shownGroups(*o), (QStringList{"rgMode", "rgArea", "rgRange", "gbRange"}));
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrOk);
    EXPECT_EQ(m_rpt->Opts[1], 1);
    EXPECT_EQ(m_rpt->Opts[2], 0);
    // Accept writes 2 into Opts[7], the same value the main dialog writes later on.
    EXPECT_EQ(m_rpt->Opts[7], 2);
    EXPECT_EQ(m_rpt->Opts[3], 103);
    EXPECT_EQ((std::array<int64_t, 3>{m_rpt->OptNums[0], m_rpt->OptNums[1], m_rpt->OptNums[2]}),
              (std::array<int64_t, 3>{1, 100, 250}));

    // "All": the range box hides and the range is written as 0, 0, 0.
    o = load();
    // Choosing "All" makes Accept write 0 into all three range numbers, including the on/off flag
    // in OptNums[0].
    o->ClickItem(o->rgRange, 0);
    EXPECT_FALSE(o->gbRange.Visible);
    o->btnAcceptClick();
    EXPECT_EQ((std::array<int64_t, 3>{m_rpt->OptNums[0], m_rpt->OptNums[1], m_rpt->OptNums[2]}),
              (std::array<int64_t, 3>{0, 0, 0}));

    // The PLU dialog: a reset with "Clear Data Only" over PLUs 7 to 9999.
    o = dialogOf("tEcrTecFs1450", "tEcrRptTecPLU");
    // The PLU range edits accept 4 characters, against 12 for the customer range.
    EXPECT_EQ(o->gbRange.Edits[0].MaxLength, 4);
    o->ClickItem(o->rgMode, 1);
    // Item 1 of rgZReport is "Clear Data Only", and it is stored as Opts[5] = 1.
    o->ClickItem(o->rgZReport, 1);
    o->ClickItem(o->rgRange, 1);
    o->SetEditText(0, "7");
    o->SetEditText(1, "9999");
    o->btnAcceptClick();
    EXPECT_EQ(m_rpt->Opts[2], 1);
    EXPECT_EQ(m_rpt->Opts[5], 1);
    EXPECT_EQ(m_rpt->Opts[7], 2);
    EXPECT_EQ(m_rpt->OptNums[2], 9999);
    o = load();
    // The reload now shows rgZReport as well, because the stored mode is the reset.
    EXPECT_EQ(shownGroups(*o), (QStringList{"rgMode", "rgArea", "rgRange", "rgZReport", "gbRange"}));
    // A stored value beyond a group's items shows (and is written back as) its last item.
    m_rpt->Opts[1] = 5;
    o = load();
    EXPECT_EQ(o->rgArea.ItemIndex, 1);
    o->btnAcceptClick();
    EXPECT_EQ(m_rpt->Opts[1], 1);

    // The main dialog clears any range and sets the register alone.
    o = dialogOf("tEcrTecFs1450", "tEcrRptTec1450Financial");
    // A stale range and an Opts[7] of 6 are planted, so the test can show that the main dialog
    // overwrites them.
    m_rpt->OptNums[0] = 1;
    m_rpt->OptNums[1] = 5;
    m_rpt->Opts[7] = 6;
    o->ClickItem(o->rgArea, 1);
    o->btnAcceptClick();
    EXPECT_EQ(m_rpt->Opts[1], 1);
    EXPECT_EQ(m_rpt->Opts[7], 2);
    EXPECT_EQ(m_rpt->OptNums[0] + m_rpt->OptNums[1], 0);
}

TEST_F(Tec1450OptionsTest, CancelAndABadNumberWriteNothing)
{
    for (const char* rpt : {"tEcrRptTecCustomer", "tEcrRptTec1450Cashier"}) {
        SCOPED_TRACE(rpt);
        std::unique_ptr<ReportOptions> o =
            dialogOf(QLatin1String(rpt) == QLatin1String("tEcrRptTecCustomer") ? "tEcrTecMa1450" : "tEcrTecFs1450", rpt);
        // Whole-array copies let the checks after Cancel cover every slot, the sentinel included.
        const auto opts = m_rpt->Opts;
        const auto nums = m_rpt->OptNums;
        // An unsaved change is made first, so Cancel has something to discard.
        o->ClickItem(o->rgArea, 1);
        o->btnCancelClick();
        EXPECT_EQ(o->ModalResult(), mrCancel);
        EXPECT_EQ(m_rpt->Opts, opts);
        EXPECT_EQ(m_rpt->OptNums, nums);
    }
    std::unique_ptr<ReportOptions> o = dialogOf("tEcrTecMa1450", "tEcrRptTecCustomer");
    o->ClickItem(o->rgRange, 1);
    // "1x" makes Accept report the message and leave ModalResult at mrNone, so the dialog stays
    // open and the range flag in OptNums[0] remains 0.
    o->SetEditText(0, "1x");
    o->btnAcceptClick();
    EXPECT_EQ(o->ModalResult(), mrNone);
    EXPECT_EQ(ui.Messages, QStringList{"1x is not a valid number."});
    EXPECT_EQ(m_rpt->OptNums[0], 0);
}

TEST_F(Tec1450OptionsTest, TheWindowsOffscreen)
{
    // Screenshots go under the test binary directory, and mkpath creates any parent folders it
    // needs.
    const QString shots = QStringLiteral(RUV_TEST_BINARY_DIR "/optdialogs1450");
    QDir().mkpath(shots);
    struct Case {
        const char* model;
        const char* rpt;
    };
    for (const Case& c : {Case{"tEcrTecMa1450", "tEcrRptTecCustomer"}, Case{"tEcrTecFs1450", "tEcrRptTecPLU"}}) {
        SCOPED_TRACE(c.rpt);
        // The returned dialog is discarded; this call only sets up m_model and m_rpt.
        dialogOf(c.model, c.rpt);
        // The stored reset and the 100 to 250 range are set before the window is created, so the
        // window loads them.
        m_rpt->Opts[2] = 1;
        m_rpt->OptNums[0] = 1;
        m_rpt->OptNums[1] = 100;
        m_rpt->OptNums[2] = 250;
        std::unique_ptr<TfmEcrRptOpt> fm = CreateOptionDialog(m_rpt->GetOptFrmClass()->ClassName(), *m_rpt);
        ASSERT_NE(fm, nullptr);
        fm->show();
        // Waiting until the window is exposed lets isVisible report true and lets grab render real
        // content.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.get()));
        QGroupBox* range = fm->findChild<QGroupBox*>(QStringLiteral("gbRange"));
        ASSERT_NE(range, nullptr);
        EXPECT_TRUE(range->isVisible());
        // OvcTo is the upper range edit and shows OptNums[2].
        QLineEdit* to = fm->findChild<QLineEdit*>(QStringLiteral("OvcTo"));
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->text(), "250");
        fm->grab().save(shots + QStringLiteral("/%1.png").arg(fm->Options().ClassName()));
        // Cancelling through the window's own button must leave the stored upper bound at 250.
        fm->btnCancel->click();
        EXPECT_EQ(m_rpt->OptNums[2], 250);
    }
}
