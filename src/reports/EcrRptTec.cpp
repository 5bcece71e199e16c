#include "EcrRptTec.h"

namespace {
// Old field type codes.
enum : int { Number = 258, Money = 259, Short = 261, Long = 267 };
constexpr int kPrimary = 6;
} // namespace

void DefineTecDeptTable(TableDef& def)
{
    const std::pair<const char*, int> fields[] = {
        {"Poll Id", Long},        {"Number", Long},         {"Code", Long},           {"GS Amount", Money},
        {"GS Count", Number},     {"GS2 Count", Long},      {"Disc Amount", Money},   {"Disc Count", Long},
        {"RTN Amount", Money},    {"RTN Count", Number},    {"SCPN Amount", Money},   {"SCPN Count", Number},
        {"Vd/Cor Amount", Money}, {"Vd/Cor Count", Long},   {"Reg Neg Amount", Money}, {"Reg Neg Count", Number},
        {"DP Amount", Money},     {"DP Count", Number},     {"Neg DP Amount", Money}, {"Neg DP Count", Number},
        {"GP Code", Long},        {"GP GS Amount", Money},  {"GP GS Count", Number},  {"GP TL Amount", Money},
        {"GP TL Count", Number},  {"MGP Code", Long},       {"MGP GS Amount", Money}, {"MGP GS Count", Number},
        {"Mgptl Amount", Money},  {"Mgptl Count", Number},  {"Reset Amount", Long},   {"Reset Count", Long},
        {"Data Type", Short},
    };
    for (auto [name, type] : fields)
        def.AddField(QLatin1String(name), type, 0);
    def.AddIndex(QString(), {1, 2, 3}, kPrimary);
}
