#pragma once
// The option dialogs of the TEC reports (see EcrRptOptFrmU.h for what the
// options mean). Every radio group starts on its first item; "X" is "Read
// Reports (X)", "Z" "Reset Reports (Z)".
//
//   TfmEcrRptOptTec            mode X/Z, area Daily/Periodic (GT), type
//                              Standalone/IRC, T/M ID, Consolidate, Z options
//   TfmEcrRptOptTecDaily       as TfmEcrRptOptTec with mode "Read Reports (X)"/
//                              "Read Reports (Z)" and area "Daily" only
//   TfmEcrRptOptTecDailyX      mode X, area "Daily"; no Z options
//   TfmEcrRptOptTecX           mode X, both areas; no Z options
//   TfmEcrRptOptTecPLU         T/M ID, "Consolidate Report Only", Range
//                              All/PLU Range with From and To (14 digits)
//   TfmEcrRptOptTecCustomer    area "Daily", type "IRC (Master Only)", Range
//                              All/Customer Range with From and To (12 digits)
//   TfmEcrRptOptTecCash        T/M ID, "Register Reports Only", "Cashier Type"
//                              Non-Floating/Floating with the cashier code
//   TfmEcrRptOptTecDailyMaster area "Daily", the employees group
//   TfmEcrRptOptTecGTMaster    area "Periodic (GT)"
//
// Register set written to option 7 (box n is bit n):
//   rule A (Tec, Daily, DailyX, X): Standalone 2; IRC the ticked boxes, plus
//          bit 0 when a consolidation is chosen; nothing ticked gives 2.
//   rule B (PLU): Standalone 2; IRC the ticked boxes and bit 0; nothing
//          ticked gives 3.
//   rule C (Cash): IRC with Non-Floating the ticked boxes (nothing ticked
//          gives 2); Standalone or Floating 2.
// "Consolidate" can be chosen only with two or more boxes ticked in the
// dialogs that count them (Tec, Daily, DailyX, X).

#include "EcrRptOptFrmU.h"

// TfmEcrRptOptTec, TfmEcrRptOptTecDaily, TfmEcrRptOptTecDailyX, TfmEcrRptOptTecX.
class ReportOptionsTec : public ReportOptions {
public:
    enum class Kind { Tec, Daily, DailyX, X };
    ReportOptionsTec(tEcrRpt& owner, Kind kind);

    QString ClassName() const override;
    // The number of ticked T/M ID boxes.
    int16_t TickedCount = 0;

    void LoadOptions() override;

protected:
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
    void cbOnChange(int box, bool ticked) override;

private:
    void rgModeClick();
    void rgOnClick();
    void consolidateByCount();
    Kind m_kind;
};

class ReportOptionsTecPLU : public ReportOptions {
public:
    explicit ReportOptionsTecPLU(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecPLU"); }
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

class ReportOptionsTecCustomer : public ReportOptions {
public:
    explicit ReportOptionsTecCustomer(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecCustomer"); }
    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

class ReportOptionsTecCash : public ReportOptions {
public:
    explicit ReportOptionsTecCash(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecCash"); }
    // The type items with a floating cashier, and otherwise.
    const QStringList MasterOnlyTypes{QStringLiteral("Standalone"), QStringLiteral("IRC (Master Only)")};
    const QStringList AllTypes{QStringLiteral("Standalone"), QStringLiteral("IRC")};

    void LoadOptions() override;

protected:
    bool ValidateFields() override;
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;

private:
    void rgOnClick();
};

class ReportOptionsTecDailyMaster : public ReportOptions {
public:
    explicit ReportOptionsTecDailyMaster(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecDailyMaster"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;

private:
    void rgModeClick();
    void rgZReportClick();
};

class ReportOptionsTecGTMaster : public ReportOptions {
public:
    explicit ReportOptionsTecGTMaster(tEcrRpt& owner);
    QString ClassName() const override { return QStringLiteral("TfmEcrRptOptTecGTMaster"); }
    void LoadOptions() override;

protected:
    void SaveOptions() override;
    void GroupClicked(OptRadioGroup& group) override;
};

// The dialog windows, each the base window over its behaviour.
template <class Behaviour, auto... Args> class TfmEcrRptOptOf : public TfmEcrRptOpt {
public:
    explicit TfmEcrRptOptOf(tEcrRpt& owner, QWidget* parent = nullptr)
        : TfmEcrRptOpt(std::make_unique<Behaviour>(owner, Args...), parent)
    {
    }
};
using TfmEcrRptOptTec = TfmEcrRptOptOf<ReportOptionsTec, ReportOptionsTec::Kind::Tec>;
using TfmEcrRptOptTecDaily = TfmEcrRptOptOf<ReportOptionsTec, ReportOptionsTec::Kind::Daily>;
using TfmEcrRptOptTecDailyX = TfmEcrRptOptOf<ReportOptionsTec, ReportOptionsTec::Kind::DailyX>;
using TfmEcrRptOptTecX = TfmEcrRptOptOf<ReportOptionsTec, ReportOptionsTec::Kind::X>;
using TfmEcrRptOptTecPLU = TfmEcrRptOptOf<ReportOptionsTecPLU>;
using TfmEcrRptOptTecCustomer = TfmEcrRptOptOf<ReportOptionsTecCustomer>;
using TfmEcrRptOptTecCash = TfmEcrRptOptOf<ReportOptionsTecCash>;
using TfmEcrRptOptTecDailyMaster = TfmEcrRptOptOf<ReportOptionsTecDailyMaster>;
using TfmEcrRptOptTecGTMaster = TfmEcrRptOptOf<ReportOptionsTecGTMaster>;
