#pragma once
// The type catalogue: program and report types that the register models
// create but whose own classes (record layouts, tables, screens, printed
// forms) are not built yet. Each is registered under its real class name,
// with a class reference built at run time below the parent the type has
// (`tEcrPrgTec`, `tEcrRptTec` or another type), so the model lists, the
// pickers and every stream carry the real names. An object of such a type
// answers its name, capabilities and codes, streams like any program or
// report, and refuses every transfer with ETypeNotAvailable.
//
// A library that builds the real class of a type deletes the type's row from
// the catalogue and registers its class itself, with the same stream
// procedures (ReadEcrPrg/WriteEcrPrg or ReadEcrRpt/WriteEcrRpt), so that
// stored models keep reading. A library may also declare a type (its name,
// codes and constants) before its record layout is built: it marks the type
// here (MarkCatalogueType), and the type refuses every transfer with the
// catalogue's message until its layout is built and the mark removed.

#include "EcrPrgUnit.h"
#include "EcrRptUnit.h"

// Raised when a type of the catalogue is asked to send, receive, open its
// table or take a block.
class ETypeNotAvailable : public ETransferRefused {
public:
    using ETransferRefused::ETransferRefused;
};

// Registers every type of the catalogue with the class registry. Called by
// RegisterEcrClasses.
void RegisterEcrCatalogue();
// True for a type of the catalogue and for a declared type whose layout is
// not built yet (marked).
bool IsCatalogueClass(const QString& className);
// Marks a type registered elsewhere as not built yet.
void MarkCatalogueType(const QString& className);
// The class names of the catalogue and the marked types, programs first,
// each group alphabetical.
QStringList CatalogueClassNames();

// The message a type that is not built yet refuses a transfer with:
// "The program type "Cashier" (tEcrPrgTecCashierName) is not available: ...".
QString UnavailableTypeMessage(bool program, const QString& name, const QString& className);

// A type that may not be built yet. The drivers ask before a transfer.
class IUnbuiltType {
public:
    virtual ~IUnbuiltType() = default;
    // Why the type cannot be transferred; empty when it can.
    virtual QString NotAvailable() const = 0;
};

struct TCatalogueType;

// What every type of the catalogue shares, below the program or report base.
template <class Base>
class CatalogueType : public Base, public IUnbuiltType {
public:
    explicit CatalogueType(const TCatalogueType& type) : m_type(&type) {}
    // The run-time class of the type (no RUV_CLASS: the class is data).
    TClassRef ClassType() const override;
    [[noreturn]] void RefuseTransfer() const;
    QString NotAvailable() const override;
    void DefineTable(TableDef&) const override { RefuseTransfer(); }
    void BufToRec(TableCursor&, TEcrBlockBuf&, int16_t, int16_t&) override { RefuseTransfer(); }

protected:
    const TCatalogueType& Type() const { return *m_type; }
    // The code its commands carry; a type with two codes answers the second
    // when asked for the alternative.
    QString Code(bool alternative) const;

private:
    const TCatalogueType* m_type;
};

class CatalogueProgram : public CatalogueType<tEcrPrg> {
public:
    using CatalogueType::CatalogueType;
    QString PrgName() const override;
    tEcrPrgCapSet PrgCapSet() const override;
    // The program code: of a type with two, the first while option 0 is not
    // 0 (a send), the second otherwise (a receive).
    QString TecCode() const { return Code(GetOpt(0) == 0); }
    void FillSendBlock(TEcrBlockBuf&, int32_t&, TableCursor&, int32_t&) override { RefuseTransfer(); }
    void TakeRecvBlock(TableCursor&, TEcrBlockBuf&) override { RefuseTransfer(); }
};

class CatalogueReport : public CatalogueType<tEcrRpt> {
public:
    using CatalogueType::CatalogueType;
    QString RptName() const override;
    uint8_t RptCode() const override;
    // The request code: of a type with two, the first in read mode (option 2
    // = 0), the second in reset mode.
    QString TecCode() const { return Code(GetOpt(2) != 0); }
    void ProcessBlock(TableCursor&, TEcrBlockBuf&) override { RefuseTransfer(); }
};
