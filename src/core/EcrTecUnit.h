#pragma once
// The TEC manufacturer and its register models. `tEcrTec` is the
// manufacturer level ("Tec"); below it the eight registers a user can choose,
// the shared 1450 level (never offered by the chooser, never stored) and the
// three ROM versions of the SL 9000 scale. The models differ only in their
// rows of data: names, chooser level, driver, and the program and report
// types they create in their fixed order.

#include "EcrModelUnit.h"

class tEcrTec : public tEcr {
    RUV_CLASS(tEcrTec, tEcr)
    // Block, pattern and RAM file sizes of the register; 0 for every TEC model.
    virtual int16_t BlkMaxBytes() const { return 0; }
    virtual int16_t PtrnStrLen() const { return 0; }
    virtual int16_t RamFlByteSz() const { return 0; }

protected:
    const TEcrModelDesc& Desc() const override;
};

#define RUV_ECR_MODEL(Class, Parent)                                                                        \
    class Class : public Parent {                                                                          \
        RUV_CLASS(Class, Parent)                                                                           \
    protected:                                                                                             \
        const TEcrModelDesc& Desc() const override;                                                        \
    };

RUV_ECR_MODEL(tEcrTec1350, tEcrTec)
RUV_ECR_MODEL(tEcrTec1450, tEcrTec)
RUV_ECR_MODEL(tEcrTecFs1450, tEcrTec1450)
RUV_ECR_MODEL(tEcrTecMa1450, tEcrTec1450)
// Its financial items come from its financial report item program, and its
// PLU list appends every PLU again with its three prices.
class tEcrTecMA1535 : public tEcrTec {
    RUV_CLASS(tEcrTecMA1535, tEcrTec)
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetPLUList(QStringList& lines) const override;

protected:
    const TEcrModelDesc& Desc() const override;
};
RUV_ECR_MODEL(tEcrTecFs1650, tEcrTec)
RUV_ECR_MODEL(tEcrTecMa1650, tEcrTec)
// Its time keeping comes from the daily clock report's job rows.
class tEcrTecFs2600 : public tEcrTec {
    RUV_CLASS(tEcrTecFs2600, tEcrTec)
    void GetTKPoll(QStringList& lines, const QString& pollId) const override;

protected:
    const TEcrModelDesc& Desc() const override;
};
RUV_ECR_MODEL(tEcrTecSL9000, tEcrTec)
RUV_ECR_MODEL(tEcrTecSL9000V10, tEcrTecSL9000)
RUV_ECR_MODEL(tEcrTecSL9000V23, tEcrTecSL9000)
RUV_ECR_MODEL(tEcrTecSL9000V28, tEcrTecSL9000)

#undef RUV_ECR_MODEL

// The in-line terminals of a register, from its Terminal Connection program
// ("tEcrPrgTecTermConct"), for the models that have one ("Fs2600", "Fs1650",
// "Ma1650"): the 16-byte map the TEC driver sends, "@" for terminal 1, then
// for each of terminals 2 to 16 "@" when its row (rows 2 to 16 of the table,
// in table order) has "InLine Add" not 0, else a zero byte; and the number
// of those terminals. Row 1 never counts. Any other model (or none): "@" and
// 15 zero bytes, no terminal.
struct TecTerminals {
    QByteArray Map;
    int InLine = 0;
};
TecTerminals ReadTecTerminals(const tEcr* model);

// Registers the TEC model classes that can be stored (all but tEcrTec1450).
// Called by RegisterEcrClasses.
void RegisterTecModels();
