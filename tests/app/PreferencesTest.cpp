// Preferences and Communications Setup: OK writes every key of every tab;
// the retry values reach the queue, the settings file and "History.txt";
// the port map set here is the device a session opens; modems; clearing the
// History and Pending tables; the installed screens; the windows offscreen.

#include "Effector.h"
#include "FakeSessionOwner.h"
#include "FilesFrm.h"
#include "Locations.h"
#include "setup/SetupHome.h"
#include "SetupScreens.h"
#include "VantrelEdit.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Adds two readers of what the code under test wrote to disk: the settings file flattened to
// lines, and the raw bytes of History.txt, so tests compare exact output rather than in-memory
// state.
class PreferencesTest : public SetupHome {
protected:
    // Every key of the settings file, as "Section/Key=value", sorted.
    QStringList keys()
    {
        const IniFile ini(SettingsFileName());
        QStringList out;
        for (const QString& section : ini.ReadSections())
            for (const QString& key : ini.ReadSection(section))
                out << section + "/" + key + "=" + ini.ReadString(section, key, QString());
        // Sorting makes the list independent of how sections and keys are ordered in the file, so
        // tests can check membership without caring how Save lays them out.
        out.sort();
        return out;
    }
    QByteArray historyText()
    {
        QFile f(HistoryTextPath());
        // A History.txt that cannot be opened yields empty bytes rather than an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(PreferencesTest, OkWritesEveryKeyOfEveryTab)
{
    CreateHistory().SetWaitTime(45); // the boxes show the running queue's values
    // Both values are set on the running queue before Preferences is built, so 45 and 2 in p.Retry
    // can only have come from the queue.
    CreateHistory().SetInitRetry(2);
    Preferences p;
    EXPECT_EQ(p.Retry.InitRetry, 2);
    EXPECT_EQ(p.Retry.WaitTime, 45);
    EXPECT_TRUE(p.UseRegisterDefault);
    EXPECT_TRUE(p.Headers) << "the listing header is on until turned off, as the listing export reads it";
    // There is one port row per standard COM port; this check also guards the Ports[2] indexing
    // used in a later test.
    ASSERT_EQ(p.Ports.size(), size_t(StandardComPorts));
    // Even unchanged defaults must write every key. The list below checks keys from each section,
    // with booleans written as 0 or 1: Headers being true gives TecExport/Headers=1.
    p.Save();
    const QStringList written = keys();
    for (const char* k : {"ExportFormat/Format=0", "CalendarFiles/Active=0", "History/InitRetry=2", "History/DefRetry=0",
                          "History/WaitTime=45", "History/AppendCommErr=0", "TecExport/Headers=1",
                          "TecExport/ListingIndex=0", "TecExport/Default=1", "TecExport/PLU Export=0"})
        EXPECT_TRUE(written.contains(k)) << k << "\n" << written.join('\n').toStdString();

    // Changes on every tab are saved by one object and read back by a fresh one. Each field must
    // therefore survive a round trip through the file, not just through memory.
    Preferences changed;
    changed.ExportFormat = 5;
    changed.CalendarActive = true;
    // The order is InitRetry, DefRetry, WaitTime, so WaitTime is 120 here; the refused save below
    // must leave that 120 in place.
    changed.Retry = {3, 2, 120};
    changed.AppendCommErr = true;
    changed.Headers = true;
    changed.ListingIndex = 2;
    changed.UseRegisterDefault = false;
    changed.PluExport1595 = true;
    changed.Save();
    Preferences back;
    EXPECT_EQ(back.ExportFormat, 5);
    EXPECT_TRUE(back.CalendarActive);
    EXPECT_EQ(back.Retry.DefRetry, 2);
    EXPECT_TRUE(back.AppendCommErr);
    EXPECT_TRUE(back.Headers);
    EXPECT_EQ(back.ListingIndex, 2);
    EXPECT_FALSE(back.UseRegisterDefault);
    EXPECT_TRUE(back.PluExport1595);
    // PluExport1595 is stored under the key "PLU Export" in section TecExport, read here straight
    // from the settings.
    EXPECT_EQ(OpenSettings("TecExport")->ReadBool("PLU Export", false), true);

    Preferences bad;
    // A wait time of 1000 makes Save throw EConvertError. The check after it still reads the
    // earlier 120, so a refused save writes nothing at all.
    bad.Retry.WaitTime = 1000;
    EXPECT_THROW(bad.Save(), EConvertError);
    EXPECT_EQ(Preferences().Retry.WaitTime, 120) << "nothing written";
}

TEST_F(PreferencesTest, TheRetryValuesReachTheQueueTheSettingsAndHistoryTxt)
{
    // Store sends the values to three places: the running queue, the settings file and
    // History.txt, each checked below.
    TRetryValues v{4, 0, 15};
    v.Store();
    tHistory& queue = CreateHistory();
    EXPECT_EQ(queue.GetInitRetry(), 4);
    EXPECT_EQ(queue.GetDefRetry(), 0);
    EXPECT_EQ(queue.GetWaitTime(), 15);
    // History.txt holds one value per CRLF line, with the three retry values first. The last three
    // lines, 100, 0 and 2, are not set by this test and read the same in the window test.
    EXPECT_EQ(historyText(), QByteArray("4\r\n0\r\n15\r\n100\r\n0\r\n2\r\n"));
    // The file lives in the folder of the data alias, not beside the settings file.
    EXPECT_EQ(HistoryTextPath(), QDir(GetAliasPath(GetDataAlias())).filePath("History.txt"));
    // After a restart the queue reads them from the settings file.
    FreeHistory();
    // FreeHistory dropped the queue, so this CreateHistory builds a new one; 4 and 15 can only
    // come from what Store saved.
    EXPECT_EQ(CreateHistory().GetInitRetry(), 4);
    EXPECT_EQ(CreateHistory().GetWaitTime(), 15);
    EXPECT_EQ(TRetryValues::FromQueue().WaitTime, 15);
}

TEST_F(PreferencesTest, APortSetHereIsTheDeviceTheSessionOpens)
{
    Preferences p;
    // Ports is zero-based while COM numbers start at 1, so index 2 holds COM3.
    ASSERT_EQ(p.Ports[2].first, 3);
    p.Ports[2].second = "/dev/serial/by-id/usb-FTDI-if00-port0";
    p.Save();
    // The lookup reads the settings when it is used, not when it is made. After COM3 is cleared
    // below, the same lookup gives the default /dev/ttyS2, just as unset COM1 gives /dev/ttyS0.
    const ComPortLookup lookup = SettingsPortLookup();
    EXPECT_EQ(ComPortDevice(DirectComPortNumber("Direct to COM3"), lookup), "/dev/serial/by-id/usb-FTDI-if00-port0");
    EXPECT_EQ(ComPortDevice(DirectComPortNumber("Direct to COM1"), lookup), "/dev/ttyS0") << "unset: the default";
    EXPECT_EQ(OpenSettings("Ports")->ReadString("COM3", ""), "/dev/serial/by-id/usb-FTDI-if00-port0");

    Preferences cleared;
    EXPECT_EQ(cleared.Ports[2].second, "/dev/serial/by-id/usb-FTDI-if00-port0");
    // A box holding only spaces counts as empty, so Save removes the COM3 key rather than writing
    // blanks.
    cleared.Ports[2].second = "  ";
    cleared.Save();
    EXPECT_FALSE(OpenSettings("Ports")->ValueExists("COM3")) << "an emptied box removes the key";
    EXPECT_EQ(ComPortDevice(3, lookup), "/dev/ttyS2");
}

TEST_F(PreferencesTest, ModemsAreCheckedStoredAndFound)
{
    // Each list of modems comes with the message CheckModems must give for it, which is empty when
    // the list is accepted. Names are compared ignoring case, and a name may not contain the
    // "Direct to COM" prefix used by direct ports.
    struct Case {
        std::vector<TModemEntry> modems;
        const char* why;
    } cases[] = {
        {{{"Office", "/dev/ttyACM0", "ATZ"}, {"Shop", "/dev/ttyACM1", ""}}, ""},
        {{{"", "/dev/ttyACM0", "ATZ"}}, "Modem 1 needs a name"},
        {{{"Office", " ", "ATZ"}}, "Modem \"Office\" needs the device it is on"},
        {{{"Office", "/dev/a", ""}, {"office", "/dev/b", ""}}, "There are two modems named \"office\""},
        {{{"Line Direct to COM4", "/dev/a", ""}}, "The modem name \"Line Direct to COM4\" may not contain \"Direct to COM\""},
    };
    // Only the first case is valid, so only it is saved. Every refused list must throw from
    // SaveModems, and the check after the loop proves none of them changed the stored list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CheckModems(c.modems), c.why);
        if (QString(c.why).isEmpty())
            SaveModems(c.modems);
        else
            EXPECT_THROW(SaveModems(c.modems), EConvertError);
    }
    EXPECT_EQ(LoadModems(), (std::vector<TModemEntry>{{"Office", "/dev/ttyACM0", "ATZ"}, {"Shop", "/dev/ttyACM1", ""}}))
        << "the refused lists wrote nothing";
    // FindModem matches names ignoring case, so "shop" finds the modem saved as "Shop".
    ASSERT_TRUE(FindModem("shop"));
    EXPECT_EQ(FindModem("shop")->Device, "/dev/ttyACM1");
    EXPECT_FALSE(FindModem("Direct to COM1"));
    SaveModems({{"Office", "/dev/ttyACM0", "ATZ"}});
    // Saving one modem after two must also drop the second entry's keys, such as Name2 in section
    // Modems.
    EXPECT_EQ(LoadModems().size(), 1u) << "the section is replaced whole";
    EXPECT_FALSE(IniFile(SettingsFileName()).ValueExists("Modems", "Name2"));
}

TEST_F(PreferencesTest, ClearingHistoryAndPendingAsksTwiceAndRefusesWhileEventsAreActive)
{
    // The first pending event, 000001, is reloaded, marked failed in History mode and saved. That
    // leaves exactly one row in each table, as the next two checks require.
    AddPending("A");
    AddPending("B");
    {
        auto e = CreateHistory().LoadPendingEvent("000001");
        e->Status = hsFailed;
        e->Mode = HistoryMode;
        CreateHistory().SaveEvent(*e);
    }
    ASSERT_EQ(Events("History").size(), 1);
    ASSERT_EQ(Events("Pending").size(), 1);

    // Each set of answers declines, either No at the first question or Yes then No. Either way
    // nothing is cleared.
    for (const std::deque<int>& answers : {std::deque<int>{mrNo}, std::deque<int>{mrYes, mrNo}}) {
        ui.Answers = answers;
        EXPECT_FALSE(Preferences::ClearHistoryAndPending());
        EXPECT_EQ(Events("History").size(), 1);
        EXPECT_EQ(Events("Pending").size(), 1);
    }

    // A running session: refused before anything is asked.
    FakeSessionOwner sessions;
    // StartNext hands the pending event to the fake session owner, so a session is active on COM2.
    CreateHistory().StartNext("COM2");
    ASSERT_EQ(sessions.Started.size(), 1);
    ui.Messages.clear();
    ui.Answers = {mrYes, mrYes};
    EXPECT_FALSE(Preferences::ClearHistoryAndPending());
    // Only the active-session message is shown. Neither question is asked, even though two Yes
    // answers are queued.
    EXPECT_EQ(ui.Messages, QStringList({Preferences::ActiveMessage()}));
    EXPECT_FALSE(CreateHistory().ClearHistoryAndPending()) << "the queue refuses too";
    EXPECT_EQ(Events("Pending").size(), 1);
    // Ending the session returns to idle for the last part.
    sessions.Succeed("COM2");

    // Idle: two Yes empty both tables and the queue's pending list.
    std::vector<int> heard;
    // This pending event carries a callback that stands for a waiting owner. Clearing must tell
    // that owner hrFailure instead of dropping the event silently.
    tMachine& a = *machines.at("A");
    auto action = tActn::New(tActnRpt::StaticClass(), &a, *a.GetEcr());
    static_cast<tActnRpt*>(action.get())->SetReport(*a.GetEcr()->Rpt(1));
    auto waiting = tHistoryEvent::Create(false, "User", "Prompted", "A", "COM1", action.get(),
                                         [&](int r) { heard.push_back(r); });
    CreateHistory().AddPending(*waiting);
    ui.Messages.clear();
    ui.Answers = {mrYes, mrYes};
    EXPECT_TRUE(Preferences::ClearHistoryAndPending());
    EXPECT_EQ(ui.Messages, QStringList({Preferences::ClearQuestion1(), Preferences::ClearQuestion2(),
                                        "Your History && Pending files have been cleared"}));
    EXPECT_EQ(Events("History"), QStringList());
    EXPECT_EQ(Events("Pending"), QStringList());
    EXPECT_TRUE(CreateHistory().GetPendingIds().isEmpty()) << "the running queue is refreshed";
    EXPECT_EQ(heard, std::vector<int>({hrFailure})) << "the waiting event's owner hears it will not run";
    const QString next = AddPending("A");
    // Ids keep rising after the clear, so a new event never reuses the id of a dropped one.
    EXPECT_GT(next.toInt(), waiting->HisEvId.toInt()) << "pending ids go on rising";
}

TEST_F(PreferencesTest, TheSetupScreensAreInstalledWithTheProgram)
{
    // Before RegisterAppLibrary the effector offers none of the setup commands. Registering
    // installs them all, and RemoveSetupScreens takes them away again.
    TdmEffector effector;
    EXPECT_FALSE(effector.Offered(TEffectorCommand::DoFileNames));
    RegisterAppLibrary();
    for (TEffectorCommand c : {TEffectorCommand::DoFileNames, TEffectorCommand::SetupCommPort, TEffectorCommand::TestFm,
                               TEffectorCommand::SendAPrg, TEffectorCommand::PromptedPoll,
                               TEffectorCommand::PollASchedule, TEffectorCommand::DoMachineMaint,
                               TEffectorCommand::ScriptMaint, TEffectorCommand::DoSchedMaint})
        EXPECT_TRUE(effector.Offered(c)) << EffectorCommandName(c).toStdString();
    EXPECT_TRUE(HasPollingWindows());
    EXPECT_TRUE(HasScheduleWindows());
    EXPECT_TRUE(HasEcrProgramPicker());
    RegisterAppLibrary(); // twice is fine
    RemoveSetupScreens();
    EXPECT_FALSE(HasPollingWindows());
    EXPECT_FALSE(effector.Offered(TEffectorCommand::SetupCommPort));
}

TEST_F(PreferencesTest, WindowsSmokeAndRender)
{
    // ListingIndex 1 is set before the window opens, so a checked rbListing[1] shows the window
    // loads from the settings.
    OpenSettings("TecExport")->WriteInteger("ListingIndex", 1);
    TfrmFiles fm;
    fm.show();
    EXPECT_EQ(fm.windowTitle(), "Preferences");
    EXPECT_EQ(fm.nbPreferences->tabText(0), "General");
    EXPECT_EQ(fm.nbPreferences->tabText(1), "TEC Options");
    EXPECT_EQ(fm.nbPreferences->currentIndex(), 0);
    EXPECT_TRUE(fm.rbListing[1]->isChecked());
    EXPECT_EQ(fm.rbExportType[5]->text(), "DenView500 (PLU Only)");
    EXPECT_EQ(fm.edWaitTime->GetAsInteger(), 30);
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/PreferencesGeneral.png")));
    fm.nbPreferences->setCurrentIndex(1);
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/PreferencesTec.png")));
    fm.nbPreferences->setCurrentIndex(2);
    // Row 1 of the ports grid is COM2, the port ComPortSetting(2) reads back after OK.
    fm.grdPorts->item(1, 1)->setText("/dev/ttyUSB0");
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/PreferencesPorts.png")));
    fm.nbPreferences->setCurrentIndex(0); // the TEC options are saved from any tab
    fm.cbPluExport->setChecked(true);
    fm.rbExportType[3]->setChecked(true);
    fm.edInitRetry->SetAsInteger(7);
    // OK saves every tab at once, so the export, retry and port changes all reach the settings,
    // whichever tab is current.
    fm.btnOK->click();
    EXPECT_EQ(fm.result(), int(mrOk));
    EXPECT_TRUE(OpenSettings("TecExport")->ReadBool("PLU Export", false));
    EXPECT_EQ(OpenSettings("ExportFormat")->ReadInteger("Format", 0), 3);
    EXPECT_EQ(OpenSettings("History")->ReadInteger("InitRetry", 0), 7);
    EXPECT_EQ(ComPortSetting(2), "/dev/ttyUSB0");

    // The communications window shares the retry values: it opens with the InitRetry 7 just saved
    // through Preferences.
    TfmCommSetup comm;
    comm.show();
    EXPECT_EQ(comm.windowTitle(), "Communications Setup");
    EXPECT_EQ(comm.edInitRetry->GetAsInteger(), 7);
    comm.edWaitTime->SetAsInteger(60);
    EXPECT_TRUE(comm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/CommSetup.png")));
    comm.btnOK->click();
    EXPECT_EQ(CreateHistory().GetWaitTime(), 60);
    // InitRetry 7 and WaitTime 60 come from the two windows; the other lines read as in the Store
    // test.
    EXPECT_EQ(historyText(), QByteArray("7\r\n0\r\n60\r\n100\r\n0\r\n2\r\n"));
    EXPECT_EQ(OpenSettings("History")->ReadInteger("WaitTime", 0), 60);

    SaveModems({{"Office", "/dev/ttyACM0", "ATE0V1"}});
    TfmModemSetup modems;
    modems.show();
    ASSERT_EQ(modems.grdModems->rowCount(), 1);
    // Add appends an empty row. Naming it without a device makes OK show the CheckModems message
    // instead of closing.
    modems.btnAdd->click();
    modems.grdModems->item(1, 0)->setText("Shop");
    modems.btnOK->click();
    EXPECT_EQ(ui.Messages, QStringList({"Modem \"Shop\" needs the device it is on"}));
    EXPECT_TRUE(modems.isVisible()) << "the window stays";
    modems.grdModems->item(1, 1)->setText("/dev/ttyACM1");
    EXPECT_TRUE(modems.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/ModemSetup.png")));
    modems.btnOK->click();
    // Modem names follow the standard ports in the port choices, in the order they were saved.
    EXPECT_EQ(CommPortChoices().mid(StandardComPorts), QStringList({"Office", "Shop"}));
}
