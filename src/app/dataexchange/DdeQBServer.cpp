#include "DdeQBServer.h"
#include "EcrExchange.h"
#include "EcrModelUnit.h"
#include "EcrRptUnit.h"
#include "FieldValue.h"
#include "MachineUnit.h"
#include "OwnFile.h"
#include "TableCursor.h"

#include <QDebug>
#include <QSqlQuery>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QString kRcc2A = QStringLiteral("RCC2A");

// Takes the text before the first TAB and keeps what follows; without a TAB
// the field is empty and the rest stays whole.
QString takeMacroField(QString& rest)
{
    const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {};
    const QString field = rest.left(tab);
    rest = rest.mid(tab + 1);
    return field;
}

// The output file emptied, or the lines written: UTF-8, each line ended by
// CR LF. The name comes from another program and may lie in a folder other
// users write to: never written through a link or into another's file.
void saveMacroLines(const QString& fileName, const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + QByteArrayLiteral("\r\n");
    WriteOwnFile(fileName, text);
}

using ModelList = void (tEcr::*)(QStringList&) const;

// The commands that answer one of the model's lists.
const std::pair<const char*, ModelList> kModelLists[] = {
    {"PLUList", &tEcr::GetPLUList},     {"PLU2AList", &tEcr::GetPLU2AList},   {"UPCList", &tEcr::GetUPCList},
    {"GroupList", &tEcr::GetGroupList}, {"Group2AList", &tEcr::GetGroup2AList}, {"FnclList", &tEcr::GetFnclList},
    {"EmplList", &tEcr::GetEmplList},   {"PLUPrg", &tEcr::GetPLUPrgInfo},     {"UPCPrg", &tEcr::GetUPCPrgInfo},
};

// The report class a map names.
template <class Map> QString mapClass(const tEcr& ecr, void (tEcr::*get)(Map&) const)
{
    Map map;
    (ecr.*get)(map);
    return map.ClassName;
}

bool holdsControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The bytes of a request that is not UTF-8 text, for the log: printable
// ASCII as it is, every other byte as "\xHH".
QString shownBytes(const QByteArray& bytes)
{
    QString shown;
    for (const char b : bytes) {
        const auto u = uchar(b);
        if (u >= 0x20 && u < 0x7F)
            shown += QLatin1Char(b);
        else
            shown += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

TDdeMacro TDdeMacro::Parse(const QString& macro)
{
    QString rest = macro.section(QLatin1Char('\n'), 0, 0);
    if (rest.endsWith(QLatin1Char('\r')))
        rest.chop(1);
    TDdeMacro m;
    m.Command = takeMacroField(rest);
    m.MachineId = takeMacroField(rest);
    m.FileName = takeMacroField(rest);
    m.Parameter = rest;
    return m;
}

QStringList TDdeMacroInterface::MachineList()
{
    QStringList ids;
    QStringList unreadable;
    // A request is answered without a message box: the machines that cannot
    // be read are left out and logged.
    LoadMachineList(ids, &unreadable);
    if (!unreadable.isEmpty())
        qWarning().noquote() << QStringLiteral("Data exchange: MachineList: these machines could not be read: %1")
                                    .arg(unreadable.join(QStringLiteral(", ")));
    QStringList lines;
    for (const QString& id : ids) {
        std::unique_ptr<tMachine> m = GetMachine(id);
        const tEcr* ecr = m ? m->GetEcr() : nullptr;
        // A machine without a model still has its line, with empty names.
        lines << QStringList{id, ecr ? ecr->MfgName() : QString(), ecr ? ecr->ModelName() : QString(),
                             ecr ? ecr->RomName() : QString()}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

QString TDdeMacroInterface::AvailableClass(const tEcr& ecr, int kind)
{
    switch (kind) {
    case 0:
        return mapClass(ecr, &tEcr::GetPLURptFields);
    case 1:
        return mapClass(ecr, &tEcr::GetFnclRptFields);
    case 2:
        return mapClass(ecr, &tEcr::GetGroupRptFields);
    case 3:
        return mapClass(ecr, &tEcr::GetEmplRptFields);
    default:
        return {};
    }
}

QStringList TDdeMacroInterface::PollList(const tEcr& ecr, const QString& machineId, int kind)
{
    QString cls = AvailableClass(ecr, kind);
    if (ecr.RomName() == kRcc2A && kind == 0)
        cls = mapClass(ecr, &tEcr::GetPLURpt2AFields);
    else if (ecr.RomName() == kRcc2A && kind == 2)
        cls = mapClass(ecr, &tEcr::GetGroupRpt2AFields);
    TableCursor& polls = tEcrRpt::OpenAllPolls();
    const TableDef& def = polls.Definition();
    QSqlQuery q = polls.GetDatabase().Exec(
        QStringLiteral("select * from \"AllPolls\" where (\"EcrRptClass\" = ?) and (\"Machine Id\" = ?)"),
        {cls, machineId});
    auto text = [&](const char* name) {
        const FieldDef& f = def.Fields.at(def.FieldIndex(QLatin1String(name)));
        return FieldValue::AsString(f, FieldValue::FromSql(f.Type, q.value(f.Name)));
    };
    QStringList lines;
    int count = 0;
    while (q.next()) {
        ++count;
        lines << QString::number(q.value(QStringLiteral("Poll Id")).toLongLong()) << text("Poll Date")
              << text("Poll Type") << text("Polled Area");
    }
    lines.prepend(QString::number(count));
    return lines;
}

QStringList TDdeMacroInterface::Poll(const tEcr& ecr, const QString& parameter)
{
    QString rest = parameter;
    QString pollId = takeMacroField(rest);
    const int kind = StrToInt(rest);
    const bool rcc2A = ecr.RomName() == kRcc2A;
    QStringList lines;
    switch (kind) {
    case 0:
        rcc2A ? ecr.GetPLU2APoll(lines, pollId) : ecr.GetPLUPoll(lines, pollId);
        break;
    case 1:
        ecr.GetFnclPoll(lines, pollId);
        break;
    case 2:
        rcc2A ? ecr.GetGroup2APoll(lines, pollId) : ecr.GetGroupPoll(lines, pollId);
        break;
    case 3:
        ecr.GetTKPoll(lines, pollId);
        break;
    default:
        break;
    }
    return lines;
}

TDdeMacroResult TDdeMacroInterface::ExecuteMacro(const QString& macro)
{
    const TDdeMacro m = TDdeMacro::Parse(macro);
    TDdeMacroResult result{true, m.FileName};
    // Nothing of the request goes into the reply or the log as it came.
    auto fail = [&](const QString& message) {
        result = {false, VisibleControls(message)};
        qWarning().noquote() << QStringLiteral("Data exchange: %1 (%2): %3")
                                    .arg(VisibleControls(m.Command), VisibleControls(m.MachineId), result.Message);
    };
    // A name the system would cut (NUL) or one no reply can show is refused
    // before anything is written.
    if (holdsControl(m.FileName)) {
        fail(QStringLiteral("Cannot create file \"%1\". The name holds a control character.").arg(m.FileName));
        return result;
    }
    try {
        saveMacroLines(m.FileName, {});
        QStringList lines;
        if (m.Command == QLatin1String("MachineList")) {
            lines = MachineList();
        } else {
            std::unique_ptr<tMachine> machine = GetMachine(m.MachineId);
            const tEcr* ecr = machine ? machine->GetEcr() : nullptr;
            if (!ecr) {
                if (m.Command == QLatin1String("PollList"))
                    fail(QStringLiteral("Machine not found"));
                return result;
            }
            if (m.Command == QLatin1String("Available"))
                lines << AvailableClass(*ecr, StrToInt(m.Parameter));
            else if (m.Command == QLatin1String("PollList"))
                lines = PollList(*ecr, machine->MachineId, StrToInt(m.Parameter));
            else if (m.Command == QLatin1String("Poll"))
                lines = Poll(*ecr, m.Parameter);
            for (const auto& [name, list] : kModelLists)
                if (m.Command == QLatin1String(name))
                    (ecr->*list)(lines);
        }
        saveMacroLines(m.FileName, lines);
    } catch (const std::exception& e) {
        fail(ExceptionMessage(e));
    }
    return result;
}

TDdeQBServer::TDdeQBServer(TickClock& clock) : m_server(clock)
{
    m_server.OnRequest = [this](const QByteArray& line) {
        // Decoded as it stands: bytes that are not UTF-8 would become other
        // characters, and the request would name another file.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString macro = utf8(line);
        if (utf8.hasError()) {
            qWarning().noquote() << QStringLiteral("Data exchange: a request that is not UTF-8 text was refused: %1")
                                        .arg(shownBytes(line));
            return QByteArrayLiteral("ERROR\t") + NotUtf8Text().toUtf8();
        }
        // A conversation opens with its request: a connection that sends
        // none (another Ruvello looking whether the name is in use) is none.
        if (OnOpen)
            OnOpen();
        const TDdeMacroResult r = m_macros.ExecuteMacro(macro);
        return (r.Ok ? QByteArrayLiteral("OK\t") : QByteArrayLiteral("ERROR\t")) + r.Message.toUtf8();
    };
}

QString TDdeQBServer::NotUtf8Text()
{
    return QStringLiteral("The request is not UTF-8 text.");
}

bool TDdeQBServer::Start(const QString& name) { return m_server.Listen(name); }

QString TDdeQBServer::ErrorString() const { return m_server.ErrorString(); }
