#pragma once
// The one-page result sheet of a master: the company band, the master's
// header, the four groups with their column captions, the cubage, houses and
// commission, the sheet's US dollar and euro rates and the result, filled from
// what the sheet's screen shows at that moment, saved or not.
#include "documents/Documents.h"
#include "platform/report/Report.h"

#include <QDate>

#include <functional>

class QWidget;
class TF_CostSheet;
namespace db {
class Query;
}

// The US dollar and euro rates a result sheet prints, and their date.
struct TaxasDocumento {
    double dolar = 0, euro = 0;
    QDate data; // invalid when neither is listed
    // Into the labels: the date (empty when none) and both rates "#,##0.000".
    void poe(report::Label& rotuloData, report::Label& rotuloDolar, report::Label& rotuloEuro) const;
};
// Reads the rates of sheet `folha` from its list (`tabela`, hung on the
// sheet by `ligacao`; fixed names) through `q`: the last dollar and euro
// rows win, and the date of the last of either serves both.
TaxasDocumento LeTaxasDocumento(db::Query& q, const char* tabela, const char* ligacao, int folha);

// The page both result sheets print: the company band at its head, the
// sheet's rates and its result at its foot.
struct DocumentoResultado {
    DocumentoResultado();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* RLL_TxData;
    report::Label* RLL_TxUSD;
    report::Label* RLL_TxEUR;
    report::Label* RLLabel96; // the result's kind
    report::Label* RLLabel97; // its value
    report::Label* RLLabel98; // its currency
};

// A sheet's print of `layout`, filled by `monta`: then the copies dialog and
// its loop. Both result sheets and both P/L details print so.
void ImprimeFolha(QWidget* tela, const report::Report& layout, const std::function<void()>& monta);
// A sheet's PDF of `layout`, filled by `monta`: "PL_" + `referencia`
// without punctuation.
void SalvaPdfFolha(QWidget* tela, const report::Report& layout, const QString& referencia,
                   const std::function<void()>& monta);

class TF_CostSheetPDF : public DocumentoResultado {
public:
    TF_CostSheetPDF();

    report::Label* RLL_Titulo;
    report::Label* RLL_Emissao;
    report::Label* RLL_Ref;
    report::Label* RLL_Doc;
    report::Label* RLL_Age;
    report::Label* RLL_Tra;
    report::Label* RLL_Ori;
    report::Label* RLL_Ter;
    report::Label* RLL_Out;
    report::Label* RLL_Fin;
    // Per group (MASTER, HOUSES, COLLECT, PREPAID): the four column captions,
    // the four figures and the total.
    report::Label* RLL_Mas[4];
    report::Label* RLL_M[4];
    report::Label* RLL_T_Mas;
    report::Label* RLL_Hou[4];
    report::Label* RLL_H[4];
    report::Label* RLL_T_Hou;
    report::Label* RLL_CC[4];
    report::Label* RLL_C[4];
    report::Label* RLL_T_CC;
    report::Label* RLL_PP[4];
    report::Label* RLL_P[4];
    report::Label* RLL_T_PP;
    report::Label* RLLabel104; // houses
    report::Label* RLLabel105; // cubage
    report::Label* RLL_Comis;
};

// The sheet's rates (the last US dollar and euro rows of its list win, one
// date for both), the company band and the screen's texts into `pdf`.
void MontaRelatorioResultado(TF_CostSheet& tela, TF_CostSheetPDF& pdf);

// The screen's print: filled, then the copies dialog and its loop.
void ImprimeResultado(TF_CostSheet& tela);
// The screen's PDF: "PL_" + the master's reference without punctuation.
void SalvaPdfResultado(TF_CostSheet& tela);
