#pragma once
// The register model: which manufacturer, model and ROM level a machine is.
// A model owns one program object per kind of register programming data and
// one report object per kind of register report, in a fixed creation order
// that is the order of every list it produces; it names the driver that
// speaks to the register, answers the program and report lists that screens,
// queue and drivers ask for, and opens the pickers over them.
//
// Models form a class tree that is also the chooser tree: the base stands for
// a model whose manufacturer is not chosen yet, `tEcrTec` for a TEC register
// whose model is not chosen yet, then the models and, for the scale, its ROM
// versions. Only the leaves have programs and reports. What a model class
// says about itself is one row of data (TEcrModelDesc); its program and
// report types are created by class name through the class registry.

#include "EcrPickers.h"
#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"
#include "ObjArray.h"

#include <memory>
#include <span>
#include <vector>

// The register driver a model names. The communication layer maps each kind
// to its driver data module.
enum class EcrDriver { None, Tec, TecMa1535, TecSL9000 };
// "TdmCommTec", "TdmCommTecMa1535", "TdmCommTecSL9000"; empty for None.
QString EcrDriverClassName(EcrDriver driver);

struct TEcrExchangeDesc;
struct TPLUPrgFields;
struct TPLURptFields;
struct TFnclRptFields;
struct TGroupPrgFields;
struct TGroupRptFields;
struct TEmplPrgFields;
struct TEmplRptFields;

// Chooser levels, as SelectModel takes them.
enum TEcrChooserLevel : int { ChooseManufacturer = 0, ChooseModel = 1, ChooseRomVersion = 2 };

// One model class as data.
struct TEcrModelDesc {
    const char* MfgName;
    const char* ModelName;
    const char* RomName;
    int ChooserMode; // the level GetModel asks the user for; -1: the model itself is the choice
    EcrDriver Driver;
    std::span<const char* const> SubModels; // classes of the next chooser level
    std::span<const char* const> Prgs;      // program types in creation order
    std::span<const char* const> Rpts;      // report types in creation order
    const TEcrExchangeDesc* Exchange = nullptr; // data exchange maps (EcrExchange.h); none: empty
};

class tEcr : public TComponent {
    RUV_CLASS(tEcr, TComponent)
    // A plain model as the stream reader builds it: no lists yet.
    tEcr() = default;
    // Frees the programs (last first), then the reports.
    ~tEcr() override;

    // The model's constructor: creates the empty lists (only those still
    // missing), then every program type and every report type of the class
    // in their fixed order, each with the model as owner.
    void Create(TComponent* owner);
    // Gives a model read from a stream its owner (the machine).
    void CreateOwned(TComponent* owner) { SetOwner(owner); }
    // Lets the user choose a model from the manufacturer level down; the
    // chosen model gets the given owner. Nothing when the user cancelled.
    static std::unique_ptr<tEcr> CreateBySelection(TComponent* owner);

    virtual QString MfgName() const;
    virtual QString ModelName() const;
    virtual QString RomName() const;
    // The classes of the next chooser level.
    virtual std::vector<TClassRef> SubModels() const;
    // The driver that speaks to this model's register.
    virtual EcrDriver ComModToUse() const;
    // Appended to the class name of a stored model without programs when the
    // machine reader rebuilds it; empty for every model.
    virtual QString UpgradeSuffix() const { return {}; }

    // The concrete model chosen from this level down: the level itself when
    // it is a leaf, else the choice made in the next level's list (nothing
    // when the user cancelled). The other candidates are freed.
    static std::unique_ptr<tEcr> GetModel(std::unique_ptr<tEcr> level);
    // One chooser level over this model's SubModels, captioned "Select " and
    // "Manufacturer", "Model" or "ROM Version" (mode 0, 1, 2); lines named by
    // MfgName, ModelName or RomName and shown sorted. Any other mode raises
    // "Unknown Mode in SelectModel".
    std::unique_ptr<tEcr> SelectModel(int mode) const;

    // Program names in list order, by capability. All but PrgsToMaint add to
    // what the list already holds; PrgsToMaint clears it first.
    void PrgsToSend(QStringList& names) const;    // can be sent
    void PrgsToSendAll(QStringList& names) const; // can be sent and belong to a send of all
    void PrgsToSave(QStringList& names) const;    // can be received
    void PrgsToMaint(QStringList& names) const;   // can be maintained
    // Clears the list, then adds each report name once, in list order.
    void MakeRptLstBx(QStringList& names) const;

    // The model's own program of that exact class name (letter case counts);
    // nothing when not found or when there is no model.
    static tEcrPrg* FindPrgByClass(const tEcr* ecr, const QString& className);
    // The model's own report of that class name, letter case ignored.
    tEcrRpt* FindRptByClass(const QString& className) const;
    // A streamed copy (owned by the caller, owner link: this model) of the
    // first program or report of that name, letter case ignored; nothing when none.
    std::unique_ptr<tEcrPrg> ClonePrgByName(const QString& name) const;
    std::unique_ptr<tEcrRpt> CloneRptByName(const QString& name) const;

    // The pickers over the model's lists (see EcrPickers.h).
    std::unique_ptr<tEcrPrg> SelectAPrg(int kind);
    std::optional<TEcrPrgChoices> SelectPrgs(int kind);
    std::unique_ptr<tEcrRpt> SelectARpt();
    void EditPrgIds(const QString& defaultPrgId);

    // ---- data exchange (EcrExchange.h, EcrExchange.cpp) ----
    // The maps, filled from the class's row; every map is reset first. The
    // second ("2A") and the UPC maps are empty in every model.
    virtual void GetPLUPrgFields(TPLUPrgFields& map) const;
    virtual void GetPLU2APrgFields(TPLUPrgFields& map) const;
    virtual void GetUPCPrgFields(TPLUPrgFields& map) const;
    virtual void GetPLURptFields(TPLURptFields& map) const;
    virtual void GetPLURpt2AFields(TPLURptFields& map) const;
    virtual void GetFnclRptFields(TFnclRptFields& map) const;
    virtual void GetGroupPrgFields(TGroupPrgFields& map) const;
    virtual void GetGroupPrg2AFields(TGroupPrgFields& map) const;
    virtual void GetGroupRptFields(TGroupRptFields& map) const;
    virtual void GetGroupRpt2AFields(TGroupRptFields& map) const;
    virtual void GetEmplPrgFields(TEmplPrgFields& map) const;
    virtual void GetEmplRptFields(TEmplRptFields& map) const;
    // The lists of program data; each clears `lines` first. A map whose
    // program the model lacks gives the single line "0".
    // Financial items: Count, "1"/"0" (Flag), then the item names.
    virtual void GetFnclList(QStringList& lines) const;
    // PLUs: the count, then per row code (fixed 0), TAB, name, TAB, first price (fixed 2).
    virtual void GetPLUList(QStringList& lines) const;
    virtual void GetPLU2AList(QStringList& lines) const;
    virtual void GetUPCList(QStringList& lines) const;
    // Departments: the count, then per row code (fixed 0), TAB, name.
    virtual void GetGroupList(QStringList& lines) const;
    virtual void GetGroup2AList(QStringList& lines) const;
    // Employees: the count, then per employee and job "code, Job j", TAB,
    // name, each followed by its ", OT" twin when the report map names overtime.
    virtual void GetEmplList(QStringList& lines) const;
    // The rows of one poll of the map's report class. A poll id that is not
    // a whole number, and a map whose report the model lacks, give "0".
    virtual void GetPLUPoll(QStringList& lines, const QString& pollId) const;
    virtual void GetPLU2APoll(QStringList& lines, const QString& pollId) const;
    virtual void GetFnclPoll(QStringList& lines, const QString& pollId) const;
    virtual void GetGroupPoll(QStringList& lines, const QString& pollId) const;
    virtual void GetGroup2APoll(QStringList& lines, const QString& pollId) const;
    virtual void GetTKPoll(QStringList& lines, const QString& pollId) const;
    // Where the PLU program's table is and how to read it: alias, file,
    // code and name fields, the price fields (6 lines at least), Spare1,
    // code length, modified, added, negative, department, scale and scale
    // type fields. "0" when the model lacks the program.
    virtual void GetPLUPrgInfo(QStringList& lines) const;
    virtual void GetUPCPrgInfo(QStringList& lines) const;

    // The lists; either may be missing after a stream read (see ReadEcr).
    TArray* Prgs() const { return m_prgs.get(); }
    TArray* Rpts() const { return m_rpts.get(); }
    // Install another list and hand back the one it replaces.
    std::unique_ptr<TArray> SetPrgs(std::unique_ptr<TArray> list);
    std::unique_ptr<TArray> SetRpts(std::unique_ptr<TArray> list);
    int PrgCount() const { return m_prgs ? m_prgs->Count() : 0; }
    int RptCount() const { return m_rpts ? m_rpts->Count() : 0; }
    tEcrPrg* Prg(int i) const { return m_prgs->GetAs<tEcrPrg>(i); } // 1-based
    tEcrRpt* Rpt(int i) const { return m_rpts->GetAs<tEcrRpt>(i); } // 1-based

protected:
    // The class's row of data; every model class answers its own.
    virtual const TEcrModelDesc& Desc() const;

private:
    friend void ReadEcr(TObject*, TObjectReader&);
    friend void WriteEcr(const TObject*, TObjectWriter&);
    void addPrgNames(QStringList& names, tEcrPrgCapSet need, tEcrPrgCapSet refuse) const;

    std::unique_ptr<TArray> m_prgs;
    std::unique_ptr<TArray> m_rpts;
};

// Compare functions of the model's lists: PrgName and RptName, letter case counting.
uint8_t ComparePrgs(const TObject* a, const TObject* b);
uint8_t CompareRpts(const TObject* a, const TObject* b);

// The stream procedures of every model class, layout version 1: the program
// list, then the report list, each as a nested object.
//
// Reading builds a fresh instance of the stored class and compares: a class
// whose fresh instance has no programs comes back with no program list (the
// machine reader rebuilds it) and the reports as read. Otherwise each list is
// kept when it was readable and holds the fresh instance's classes position
// by position; else it is replaced by the fresh list, into which every stored
// object of the same class passes its program set identifier, dates and options.
void WriteEcr(const TObject* obj, TObjectWriter& w);
void ReadEcr(TObject* obj, TObjectReader& r);

// Raised when a class named as a model, program or report type is of another kind.
class EInvalidEcrClass : public Exception {
public:
    EInvalidEcrClass(const QString& className, TClassRef kind)
        : Exception(QStringLiteral("%1 is not a %2 class").arg(className, kind->ClassName()))
    {
    }
};

// A new model of the registered class, its constructor run with the owner.
std::unique_ptr<tEcr> CreateEcr(const QString& className, TComponent* owner);
// A new program or report type of the registered class, its constructor run
// with the owner. A class that is not of the kind asked for raises
// EInvalidEcrClass.
std::unique_ptr<tEcrFnct> CreateEcrFnct(const QString& className, TClassRef kind, TComponent* owner);
inline std::unique_ptr<tEcrPrg> CreateEcrPrg(const QString& className, TComponent* owner)
{
    return std::unique_ptr<tEcrPrg>(
        static_cast<tEcrPrg*>(CreateEcrFnct(className, tEcrPrg::StaticClass(), owner).release()));
}
inline std::unique_ptr<tEcrRpt> CreateEcrRpt(const QString& className, TComponent* owner)
{
    return std::unique_ptr<tEcrRpt>(
        static_cast<tEcrRpt*>(CreateEcrFnct(className, tEcrRpt::StaticClass(), owner).release()));
}
