// What a new user types into the set-up editors: text outside the stored
// (one byte a character) set is refused with a message naming it and the
// field, before anything is written; duplicates are compared as stored; a
// store that fails keeps the editor's values; the machine editor's numbers
// stay within what the register, the switch and the stored layout take, and
// the listing has room for the widest of them; a program set id that a table
// name cannot hold is refused and renames no table.

#include "EcrPrgOptsU.h"
#include "InputGuards.h"
#include "MachSlctUnit.h"
#include "Poppler.h"
#include "ReportOutput.h"
#include "SchedSelctU.h"
#include "ScriptedEcrWindows.h"
#include "ScrptSelctU.h"
#include "SchemaEngine.h"
#include "SetupHome.h"

#include <QRegularExpression>

namespace {

using F = MachineEditor::TField;

// Fixture over SetupHome that owns a scripted register chooser; its Answers supply the
// manufacturer and then the model that adding a machine asks for before the editor opens.
class FirstUseEditors : public SetupHome {
protected:
    void SetUp() override
    {
        SetupHome::SetUp();
        // A new chooser for each test, so answers left unused by one test cannot reach the next.
        chooser = std::make_unique<ScriptedEcrChooser>();
    }
    void TearDown() override
    {
        // Released before the base teardown, which is the reverse of the order SetUp builds things
        // in.
        chooser.reset();
        SetupHome::TearDown();
    }
    // Fills what a machine needs, then `change`, then saves.
    static std::function<bool(MachineEditor&)> Fill(const QString& id, std::function<void(MachineEditor&)> change = {})
    {
        // The id and the change are captured by value, so the returned step stays usable after the
        // caller's arguments are gone. The step's result is Save's, and that result is what the
        // queued step hands back.
        return [id, change](MachineEditor& e) {
            e.Values.MachineId = id;
            e.Values.ProgramID = "Shop1";
            e.Values.CommPort = "Direct to COM3";
            // An index into the baud choices, not a rate; the other file's Fill stores index 3 as
            // 9600.
            e.Values.BaudIndex = 3;
            // The change runs after the defaults, so it can override any of them. It also runs
            // before Save, so anything it does, such as storing a rival machine, happens while the
            // editor is still open.
            if (change)
                change(e);
            return e.Save();
        };
    }
    // The machine file closed and opened again, as after a restart.
    void Restart() { CloseMachineFile(); }
    // Queues of scripted editor steps. Each time an editor would be shown, the next step in the
    // matching queue runs against it, and a step that is never reached stays queued.
    HeadlessSetupWindows windows;
    std::unique_ptr<ScriptedEcrChooser> chooser;
};

using ValueOf = QString MachineEditor::TValues::*;
// Ties one text field of the machine editor together: the caption used in refusals, the editor
// value it is typed into, the field that takes focus when it is refused, and the tMachine member
// it is stored in.
struct TextField {
    const char* Caption;
    ValueOf Value;
    F Focus;
    QString tMachine::*Stored;
};
// The nine text fields the first test runs through. Each row must name the same field in all four
// columns, or the test would type into one field and check another.
const TextField kTextFields[] = {
    {"Machine ID", &MachineEditor::TValues::MachineId, F::MachineId, &tMachine::MachineId},
    {"Address", &MachineEditor::TValues::Address, F::Address, &tMachine::Address},
    {"Contact 1", &MachineEditor::TValues::Contact1, F::Contact1, &tMachine::Contact1},
    {"Contact 2", &MachineEditor::TValues::Contact2, F::Contact2, &tMachine::Contact2},
    {"City", &MachineEditor::TValues::City, F::City, &tMachine::City},
    {"State", &MachineEditor::TValues::State, F::State, &tMachine::State},
    {"Program ID", &MachineEditor::TValues::ProgramID, F::ProgramID, &tMachine::ProgramID},
    {"Comm Port", &MachineEditor::TValues::CommPort, F::CommPort, &tMachine::CommPort},
    {"Phone #", &MachineEditor::TValues::DialStr, F::DialStr, &tMachine::DialStr},
};

} // namespace

// Each of the five inputs goes into each of the nine fields, which makes forty-five rounds. Each
// round adds a machine under its own id, so no round depends on what an earlier one left behind.
TEST_F(FirstUseEditors, MachineTextsOutsideLatin1AreRefusedAndLatin1IsStoredAndShownUnchanged)
{
    const struct {
        QString Typed;
        QString Refused; // the characters the message names; empty: stored
    } inputs[] = {
        {QStringLiteral("Kasse \u00dc \u00df \u00e9"), {}},
        {QStringLiteral("Kasse \u65e5\u672c"), QStringLiteral("\"\u65e5\", \"\u672c\"")},
        {QStringLiteral("Kasse \u2615"), QStringLiteral("\"\u2615\"")},
        {QStringLiteral("Nord \u2013 S\u00fcd"), QStringLiteral("\"\u2013\"")},
        {QStringLiteral("Kasse \U0001F600"), QStringLiteral("\"\U0001F600\"")},
    };
    int n = 0;
    for (const TextField& field : kTextFields)
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(field.Caption) + " " + input.Typed.toStdString());
            // A fresh id per round, from M1 for the first field and first input up to M45 for the
            // last.
            const QString id = QStringLiteral("M%1").arg(++n);
            // Taken before Add, so that after a refusal the stored ids can be shown to be
            // unchanged.
            const QStringList storedBefore = StoredIds("Machine", "MachineId");
            ui.Messages.clear();
            // Manufacturer first and then model, the order in which Add asks before it opens the
            // editor.
            chooser->Answers = {"Tec", "Ma1450"};
            F focus = F::None;
            bool saved = false;
            // The step records Save's result and the focus field, so both can be checked after Add
            // returns.
            windows.MachineSteps.push_back([&](MachineEditor& e) {
                Fill(id)(e); // a machine that can be saved...
                // Written through the member pointer after Fill, so the typed text replaces
                // whatever Fill put into that field, including the id when the field is Machine
                // ID.
                e.Values.*field.Value = input.Typed;
                saved = e.Save(); // ...with the typed text
                focus = e.FocusField();
                return saved;
            });
            // Mode 1 is the maintenance list, where Add opens the machine editor.
            MachineList list(1);
            list.Add();
            if (input.Refused.isEmpty()) {
                EXPECT_TRUE(saved);
                EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
                // The typed text becomes the stored id only when it went into Machine ID; in every
                // other field the machine keeps the round's M-number.
                const QString storedId = field.Value == &MachineEditor::TValues::MachineId ? input.Typed : id;
                // Reading back after a restart shows that the text survived the store itself, not
                // just the copy held in memory.
                Restart();
                MachineList again(1);
                EXPECT_TRUE(again.Ids().contains(storedId)) << "the list shows the text as typed";
                std::unique_ptr<tMachine> m = GetMachine(storedId);
                ASSERT_TRUE(m);
                // Compared through the same member pointer, so each field is checked in the column
                // it is stored in.
                EXPECT_EQ((*m).*field.Stored, input.Typed) << "the editor shows the text as typed";
                // Removed so the next round starts from the same stored machines.
                DeleteMachine(storedId);
            } else {
                EXPECT_FALSE(saved);
                EXPECT_EQ(focus, field.Focus);
                ASSERT_EQ(ui.Messages.size(), 1);
                // The expected text is UnstorableMessage with no refused characters, with the
                // refused list spliced in before the colon. For example, with Refused set to
                // "\"x\"", the text "cannot hold :" becomes "cannot hold \"x\":".
                EXPECT_EQ(ui.Messages[0], UnstorableMessage(QString::fromLatin1(field.Caption), {}).replace(
                                              QStringLiteral("cannot hold :"),
                                              QStringLiteral("cannot hold ") + input.Refused + QLatin1Char(':')));
                EXPECT_EQ(StoredIds("Machine", "MachineId"), storedBefore) << "nothing written";
            }
        }
}

TEST_F(FirstUseEditors, ADuplicateThatOnlyCollidesAfterConversionIsRefusedBeforeTheStore)
{
    // A machine stored by an earlier version that replaced what it could not store.
    std::unique_ptr<tMachine> old = GetMachine("A");
    // Two question marks and then one, the shape the id typed below would take if each unstorable
    // character were replaced by a question mark.
    old->MachineId = QStringLiteral("Kasse \u00dc ?? ?");
    // Stored beside A and B, which makes three machines.
    InsertMachine(*old);
    MachineList list(1);
    chooser->Answers = {"Tec", "Ma1450"};
    QStringList kept;
    windows.MachineSteps.push_back(Fill(QStringLiteral("Kasse \u00dc \u4e2d\u56fd \u2615")));
    windows.MachineSteps.push_back([&](MachineEditor& e) { // not reached: the editor stayed with its refusal
        kept << e.Values.MachineId;
        return false;
    });
    // The first step's Save is refused for its characters before any duplicate check could match
    // the old id.
    list.Add();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].startsWith("Machine ID cannot hold \"\u4e2d\", \"\u56fd\", \"\u2615\""))
        << ui.Messages[0].toStdString();
    // Still A, B and the old machine: the refusal wrote nothing.
    EXPECT_EQ(StoredIds("Machine", "MachineId").size(), 3);

    // The same id in its stored form is the taken one.
    ui.Messages.clear();
    // The unused second step is dropped, so the next Add runs only the step queued below.
    windows.MachineSteps.clear();
    chooser->Answers = {"Tec", "Ma1450"};
    // Already in stored form but in lower case. It matches the old id only when the two are
    // compared without case, including the u with diaeresis against its capital.
    windows.MachineSteps.push_back(Fill(QStringLiteral("kasse \u00fc ?? ?")));
    list.Add();
    EXPECT_EQ(ui.Messages, QStringList({"This Machine ID is already being used"}));
}

TEST_F(FirstUseEditors, AFailedStoreKeepsTheEditorOpenWithItsValues)
{
    MachineList list(1);
    chooser->Answers = {"Tec", "Ma1450"};
    // Another machine takes the id while the editor is open.
    windows.MachineSteps.push_back(Fill("Late", [](MachineEditor& e) {
        e.Values.Address = "Hauptstra\u00dfe 1";
        std::unique_ptr<tMachine> other = GetMachine("A");
        // A copy of A renamed to Late and inserted while the editor is still open.
        other->MachineId = "Late";
        InsertMachine(*other);
    }));
    QStringList reopened;
    windows.MachineSteps.push_back([&](MachineEditor& e) {
        // Read from the reopened editor: the refused id, the typed address, and Fill's port and
        // baud index.
        reopened << e.Values.MachineId << e.Values.Address << e.Values.CommPort << QString::number(e.Values.BaudIndex);
        // Still adding, so the next Save creates a machine instead of renaming one.
        EXPECT_TRUE(e.Adding());
        e.Values.MachineId = "Late 2";
        return e.Save();
    });
    list.Add();
    EXPECT_EQ(ui.Messages, QStringList({"This Machine ID is already being used"}));
    EXPECT_EQ(reopened, QStringList({"Late", "Hauptstra\u00dfe 1", "Direct to COM3", "3"}));
    EXPECT_TRUE(list.Ids().contains("Late 2"));
    ASSERT_TRUE(GetMachine("Late 2"));
    EXPECT_EQ(GetMachine("Late 2")->Address, "Hauptstra\u00dfe 1");
    // Late was copied from A, so its port equals A's; the refused save did not overwrite it.
    EXPECT_EQ(GetMachine("Late")->CommPort, GetMachine("A")->CommPort) << "the other machine is untouched";
}

TEST_F(FirstUseEditors, AFailedScheduleStoreReopensItsEditorWithItsValues)
{
    // One event whose script is One; Late 2, duplicated from Morning, must carry that script.
    StoreSchedule(*NewSchedule("Morning", {{"A", "One", 8, 0}}));
    ScheduleList list(1);
    // Selecting Morning makes it the schedule that Duplicate copies.
    list.SetSelected(0);
    // Another schedule takes the id while the editor of a copy is open.
    windows.ScheduleSteps.push_back([this](ScheduleEditor& e) {
        e.ScheduleId = "Late";
        e.AutoReport = true;
        // A rival Late whose event runs script Two, stored after the copy's editor has opened.
        StoreSchedule(*NewSchedule("Late", {{"B", "Two", 21, 0}}));
        return e.Accept();
    });
    QStringList reopened;
    windows.ScheduleSteps.push_back([&](ScheduleEditor& e) {
        reopened << e.ScheduleId << (e.AutoReport ? "report" : "no report") << e.Lines();
        e.ScheduleId = "Late 2";
        return e.Accept();
    });
    list.Duplicate();
    EXPECT_EQ(ui.Messages, QStringList({"This Schedule Id is already in use."}));
    ASSERT_EQ(reopened.size(), 3);
    EXPECT_EQ(reopened.mid(0, 2), QStringList({"Late", "report"}));
    // Both steps ran: the refused Accept reopened the editor exactly once.
    EXPECT_TRUE(windows.ScheduleSteps.empty());
    ASSERT_TRUE(LoadScheduleById("Late 2"));
    EXPECT_EQ(LoadScheduleById("Late 2")->Event(1)->GetScriptId(), "One");
    EXPECT_EQ(LoadScheduleById("Late")->Event(1)->GetScriptId(), "Two") << "the other schedule is untouched";
    EXPECT_TRUE(list.Ids().contains("Late 2"));

    // Leaving the reopened editor stores nothing.
    ui.Messages.clear();
    // Night is taken while a copy is open. The step after it leaves the reopened editor, so Night
    // keeps script Two and no copy is stored.
    windows.ScheduleSteps.push_back([this](ScheduleEditor& e) {
        e.ScheduleId = "Night";
        StoreSchedule(*NewSchedule("Night", {{"B", "Two", 23, 0}}));
        return e.Accept();
    });
    // Returning false leaves the reopened editor without accepting it.
    windows.ScheduleSteps.push_back([](ScheduleEditor&) { return false; });
    list.SetSelected(0);
    list.Duplicate();
    EXPECT_EQ(ui.Messages, QStringList({"This Schedule Id is already in use."}));
    // Only four schedules are stored, so leaving the reopened editor added nothing.
    EXPECT_EQ(StoredIds("Sched", "SchedId"), QStringList({"Late", "Late 2", "Morning", "Night"}));
    EXPECT_EQ(LoadScheduleById("Night")->Event(1)->GetScriptId(), "Two");
}

// An id made only of Latin-1 letters is taken, such as one with an a-umlaut. An id that holds any
// character beyond Latin-1, such as an en dash, is refused for either kind.
TEST_F(FirstUseEditors, ScriptAndScheduleIdsOutsideLatin1AreRefused)
{
    const struct {
        const char* Kind;
        QString Id;
        bool Accepted;
    } cases[] = {
        {"Script", QStringLiteral("T\u00e4glich"), true},
        {"Script", QStringLiteral("Daily \u2615"), false},
        {"Schedule", QStringLiteral("Z \u2013 Abend"), false},
        {"Schedule", QStringLiteral("Abend \u65e5"), false},
        {"Schedule", QStringLiteral("Abend"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id.toStdString());
        ui.Messages.clear();
        EXPECT_EQ(IdAccepted(QString::fromLatin1(c.Kind), c.Id, {}, {"One"}), c.Accepted);
        if (!c.Accepted) {
            ASSERT_EQ(ui.Messages.size(), 1);
            // The kind begins the message; for example, "Script" gives a message that starts with
            // Script ID cannot hold and a quote.
            EXPECT_TRUE(ui.Messages[0].startsWith(QString::fromLatin1(c.Kind) + " ID cannot hold \"")) << ui.Messages[0].toStdString();
        }
    }
    // A script whose id is refused is not stored; the editor keeps it.
    ScriptedEcrPickers pickers;
    tMachine& a = *machines.at("A");
    ScriptList list(1, a.GetEcr(), &a);
    const QStringList before = StoredIds("Scripts", "ScrptId");
    bool refused = false;
    windows.ScriptSteps.push_back([&](ScriptEditor& e) {
        // The action that AddActions offers, with the pickers answering first with the name of
        // report 1 of A's register and then with an empty answer.
        windows.Actions = {"REPORT POLL"};
        pickers.Answers = {a.GetEcr()->Rpt(1)->RptName(), ""};
        e.AddActions();
        // One line was added, so the refusal below concerns only the id.
        EXPECT_EQ(e.Lines().size(), 1);
        e.ScriptId = QStringLiteral("Daily \u2615");
        // A false Accept is the refusal. The step returns its negation, false, so the editor is
        // left without storing anything.
        refused = !e.Accept();
        return !refused;
    });
    list.Add();
    EXPECT_TRUE(refused);
    EXPECT_EQ(StoredIds("Scripts", "ScrptId"), before);
}

TEST_F(FirstUseEditors, MachineNumbersOutsideWhatTheRegisterAndSwitchTakeAreRefused)
{
    // Text that does not fit a 32-bit int, such as 2147483648 (one above 2147483647), fails with
    // the parse message before any range check. Other text gets the field's range message. The
    // switch number's range follows the switch type, and an empty type is checked as None.
    const struct {
        ValueOf Value;
        QString SwitchType;
        QString Text;
        bool Accepted;
        const char* Message; // the start of the refusal
    } cases[] = {
        {&MachineEditor::TValues::MachineNumber, "None", "-5", false, "Machine Number must be a whole number from 0 to 255"},
        {&MachineEditor::TValues::MachineNumber, "None", "0", true, ""},
        {&MachineEditor::TValues::MachineNumber, "None", "255", true, ""},
        {&MachineEditor::TValues::MachineNumber, "None", "256", false, "Machine Number must be a whole number from 0 to 255"},
        {&MachineEditor::TValues::StoreNumber, "None", "2147483647", true, ""},
        {&MachineEditor::TValues::StoreNumber, "None", "-1", false, "Store Number must be a whole number from 0 to 2147483647"},
        {&MachineEditor::TValues::StoreNumber, "None", "2147483648", false, "'2147483648' is not a valid integer value"},
        {&MachineEditor::TValues::Currency, "None", "99", false, "Currency Decimal Places must be a whole number from 0 to 3"},
        {&MachineEditor::TValues::Currency, "None", "3", true, ""},
        {&MachineEditor::TValues::Currency, "None", "-1", false, "Currency Decimal Places must be a whole number from 0 to 3"},
        {&MachineEditor::TValues::SwitchNumber, "None", "99999", false,
         "Switch Number must be a whole number from 0 to 0 with the Switch Type \"None\""},
        {&MachineEditor::TValues::SwitchNumber, "None", "0", true, ""},
        {&MachineEditor::TValues::SwitchNumber, "", "1", false,
         "Switch Number must be a whole number from 0 to 0 with the Switch Type \"None\""},
        {&MachineEditor::TValues::SwitchNumber, "4 Port", "4", true, ""},
        {&MachineEditor::TValues::SwitchNumber, "4 Port", "5", false,
         "Switch Number must be a whole number from 1 to 4 with the Switch Type \"4 Port\""},
        {&MachineEditor::TValues::SwitchNumber, "4 Port", "0", false,
         "Switch Number must be a whole number from 1 to 4 with the Switch Type \"4 Port\""},
        {&MachineEditor::TValues::SwitchNumber, "8 Port", "8", true, ""},
        {&MachineEditor::TValues::SwitchNumber, "8 Port", "9", false,
         "Switch Number must be a whole number from 1 to 8 with the Switch Type \"8 Port\""},
        {&MachineEditor::TValues::SwitchNumber, "Distributed", "255", true, ""},
        {&MachineEditor::TValues::SwitchNumber, "Distributed", "256", false,
         "Switch Number must be a whole number from 1 to 255 with the Switch Type \"Distributed\""},
        {&MachineEditor::TValues::SwitchNumber, "CAS-81", "1", true, ""},
        {&MachineEditor::TValues::Zip, "None", "99999", true, ""},
        {&MachineEditor::TValues::Zip, "None", "-1", false, "Zip must be a whole number from 0 to 99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.SwitchType + " " + c.Text).toStdString());
        ui.Messages.clear();
        std::unique_ptr<tMachine> machine = GetMachine("A");
        tMachine& m = *machine;
        // Mode 0 edits A; the list holds the ids that are already taken.
        MachineEditor e(m, 0, {"A", "B"});
        e.Values.ProgramID = "Shop1";
        e.Values.SwitchType = c.SwitchType;
        // A switch number that the switch type accepts, so only the field under test can be
        // refused: 0 for none or empty, and 1 otherwise.
        e.Values.SwitchNumber = c.SwitchType == "None" || c.SwitchType.isEmpty() ? "0" : "1";
        // Set last, so in the switch-number cases the typed text replaces the default above.
        e.Values.*c.Value = c.Text;
        // StoreNumber stands for the machine's fields: a refused Save must leave it as it was.
        const int32_t storeBefore = m.StoreNumber;
        EXPECT_EQ(e.Save(), c.Accepted);
        if (c.Accepted) {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
        } else {
            ASSERT_EQ(ui.Messages.size(), 1);
            EXPECT_TRUE(ui.Messages[0].startsWith(QString::fromUtf8(c.Message))) << ui.Messages[0].toStdString();
            EXPECT_EQ(m.StoreNumber, storeBefore) << "nothing changed";
        }
    }
}

TEST_F(FirstUseEditors, TheListingHasRoomForTheWidestValues)
{
    // Two machines, one with a 24-character id of W and one short id that splits into two tokens,
    // each carrying the widest value of every other column.
    for (const char* id : {"WWWWWWWWWWWWWWWWWWWWWWWW", "Kasse 1"}) {
        std::unique_ptr<tMachine> m = GetMachine("A");
        m->MachineId = QString::fromLatin1(id);
        // Each value at its widest: the largest 32-bit store number, 255 for both the machine and
        // the switch number, a 20-character program id, a two-digit COM port, and 57600, the last
        // of the seven baud rates.
        m->StoreNumber = 2147483647;
        m->MachineNumber = 255;
        m->ProgramID = "WWWWWWWWWWWWWWWWWWWW";
        m->CommPort = "Direct to COM12";
        m->BaudRate = 57600;
        m->SwitchType = "Distributed";
        m->SwitchNumber = 255;
        InsertMachine(*m);
    }
    MachineList list(1);
    std::unique_ptr<Report> listing = list.Listing();
    const ReportDocument doc = listing->Layout();
    // One page, so every row appears in the single text run read below.
    ASSERT_EQ(doc.Pages.size(), 1u);
    const QString pdf = Home() + "/machines.pdf";
    WritePdf(doc, pdf);
    RenderPage(doc, 0, 96).save(QStringLiteral(RUV_TEST_BINARY_DIR "/MachineListingWidest.png"));
    // The -layout option keeps columns apart with spaces, which the token checks below rely on.
    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    const QStringList lines = text.split('\n');
    for (const char* id : {"WWWWWWWWWWWWWWWWWWWWWWWW", "Kasse 1"}) {
        SCOPED_TRACE(id);
        QString line;
        for (const QString& l : lines)
            if (l.trimmed().startsWith(QString::fromLatin1(id).left(20)))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << text.toStdString();
        // Every value stands apart from its neighbours, whole.
        const QStringList tokens = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        for (const char* value : {"2147483647", "255", "57600", "Distributed"})
            EXPECT_TRUE(tokens.contains(QString::fromLatin1(value))) << value << " in: " << line.toStdString();
        // Two separate 255 tokens show that the machine number and the switch number stayed in
        // their own columns.
        EXPECT_EQ(tokens.count("255"), 2) << "machine and switch numbers: " << line.toStdString();
        // The texts are whole too, each apart from the next; only an id of
        // 24 of the widest letters gives way ("...") to the others.
        ASSERT_GE(tokens.size(), 2);
        // The store number follows the id. It is the third token for "Kasse 1", which splits in
        // two, and the second token for the W id.
        EXPECT_EQ(tokens[tokens[0] == "Kasse" ? 2 : 1], "2147483647") << line.toStdString();
        if (QLatin1String(id) == QLatin1String("Kasse 1")) {
            EXPECT_TRUE(line.contains("Kasse 1 ")) << line.toStdString();
        }
        // Spaces on both sides show that the program id is neither cut off nor run into its
        // neighbours.
        EXPECT_TRUE(line.contains(" WWWWWWWWWWWWWWWWWWWW ")) << line.toStdString();
        EXPECT_TRUE(line.contains(" Direct to COM12 ")) << line.toStdString();
        EXPECT_TRUE(tokens.contains(GetMachine("A")->GetEcr()->ModelName())) << line.toStdString();
        EXPECT_TRUE(line.contains(" " + GetMachine("A")->GetEcr()->RomName() + " ")) << line.toStdString();
    }
    // The header row is the first one naming both Store and Switch Type. If none is found it is
    // empty, and every check below then fails.
    const QString heads = [&] {
        for (const QString& l : lines)
            if (l.contains("Store") && l.contains("Switch Type"))
                return l;
        return QString();
    }();
    const QStringList headTokens = heads.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (const char* h : {"Id", "Store", "Machine", "ROM", "Mfg.", "Model", "Port", "Baud", "Switch"})
        EXPECT_TRUE(headTokens.contains(QString::fromLatin1(h))) << h << " in: " << heads.toStdString();
}

TEST_F(FirstUseEditors, AProgramSetIdThatATableNameCannotHoldIsRefusedAndRenamesNothing)
{
    tMachine& a = *machines.at("A");
    tEcr& ecr = *a.GetEcr();
    tEcrPrg& prg = *ecr.Prg(1);
    // Program 1 starts from Default, the id that every refusal must leave in place.
    prg.SetPrgId("Default");

    ProgramIdEditor editor(ecr, "Shop");
    editor.Activate();
    // Each id holds one character the test expects to be refused: a semicolon, an at sign, a
    // character beyond Latin-1, a double quote, and a tab.
    for (const QString& bad : {QStringLiteral("Shop;Default"), QStringLiteral("Shop@1"), QStringLiteral("Shop \u2615"),
                               QStringLiteral("Shop\"1"), QStringLiteral("Shop\t1")}) {
        SCOPED_TRACE(bad.toStdString());
        ui.Messages.clear();
        // Row 1, column 1 is the id cell of program 1, as CellText and GetPrgId read it back
        // below.
        editor.SaveCell(1, 1, bad);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].startsWith("Program ID cannot hold ")) << ui.Messages[0].toStdString();
        EXPECT_EQ(editor.CellText(1, 1), "Default");
        EXPECT_EQ(prg.GetPrgId(), "Default");
    }
    // Latin-1 letters and a hyphen are taken and reach the program at once.
    editor.SaveCell(1, 1, QStringLiteral("Laden-\u00c4"));
    EXPECT_EQ(prg.GetPrgId(), QStringLiteral("Laden-\u00c4"));
    prg.SetPrgId("Default");
    // "&Set All Program ID's to Default" with a default that cannot name tables.
    ui.Messages.clear();
    // An editor whose default is itself refused, so SetAllToDefault must give one message and
    // change no program.
    ProgramIdEditor bad(ecr, "Shop;Default");
    bad.Activate();
    bad.SetAllToDefault();
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(prg.GetPrgId(), "Default");

    // The machine editor's Program ID: refused at "&Save"; the programs keep their ids meanwhile.
    {
        ui.Messages.clear();
        std::unique_ptr<tMachine> copy = GetMachine("A");
        MachineEditor e(*copy, 0, {"A", "B"});
        const QString kept = copy->GetEcr()->Prg(1)->GetPrgId();
        // A refused id typed into the editor leaves the programs' ids as they were, and the
        // refusal comes only at Save.
        e.ProgramIdChanged("Shop;Default");
        EXPECT_EQ(copy->GetEcr()->Prg(1)->GetPrgId(), kept);
        EXPECT_FALSE(e.Save());
        EXPECT_EQ(e.FocusField(), F::ProgramID);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].startsWith("Program ID cannot hold \";\"")) << ui.Messages[0].toStdString();
    }

    // Even a table name holding ";" is only a name: the schema engine renames
    // a table only when a definition asks for it.
    Database& db = Data();
    // Named as the program id, a dot, and a table name, and holding one row.
    TableDef plu(QStringLiteral("Default.tEcrPrgTecPLU"));
    plu.AddField("Code", FieldType::Long);
    SchemaEngine::CheckTable(db, plu);
    // The name is quoted because it holds a dot.
    db.Exec("INSERT INTO \"Default.tEcrPrgTecPLU\" (Code) VALUES (7)");
    TableDef odd(QStringLiteral("Shop;Default.tEcrPrgTecPLU"));
    odd.AddField("Code", FieldType::Long);
    // With no OldName, CheckTable has nothing to rename from.
    EXPECT_TRUE(odd.OldName.isEmpty());
    SchemaEngine::CheckTable(db, odd);
    EXPECT_TRUE(db.TableExists("Default.tEcrPrgTecPLU"));
    EXPECT_EQ(Column(db, "SELECT Code FROM \"Default.tEcrPrgTecPLU\""), QStringList({"7"}));
    EXPECT_TRUE(db.TableExists("Shop;Default.tEcrPrgTecPLU"));
    // The Default table and its row are kept, and the odd name exists whole; no table named Shop
    // appears, so the semicolon did not split the name.
    EXPECT_FALSE(db.TableExists("Shop"));
}
