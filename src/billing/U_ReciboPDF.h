#pragma once
// The receipt document: the company's title band, the charge lines in five
// columns (slots first, then the notice's open-ended lines), the totals with
// the amount in words, the footer text and the payment block with the user's
// signature. Filled by the receipt screen (MontaReciboPDF) before each print,
// preview or PDF save; its texts are Portuguese only.
#include "platform/report/Report.h"

class TF_ReciboPDF {
public:
    TF_ReciboPDF();

    report::Report RLReport1;

    // Title band.
    report::Picture* PDF_Image;
    report::Label* PDF_Razao;
    report::Rule* RLDraw1;
    report::Label* PDF_Tit1;
    report::Label* PDF_Tit2;
    report::Label* PDF_Tit3;
    report::Label* PDF_CareOf;
    report::Label* Tit_Recibo;
    report::Label* PDF_NrRecibo;
    report::Label* PDF_Data;
    report::Label* Tit_EmiOri;
    report::Label* PDF_EmiOri;
    report::Label* PDF_Loc;
    report::Label* PDF_Valor1;
    report::Label* Tit_Ref;
    report::Label* PDF_Ref;
    report::Label* RLL_CTRC;
    report::Label* Tit_Exportador;
    report::Label* PDF_Cliente;
    report::Label* Tit_Desp;
    report::Label* PDF_Desp;
    report::Label* RLLabel4; // "REF. CLIENTE:"
    report::Label* RLL_RefCli;
    report::Label* Tit_Navio;
    report::Label* PDF_Descricao;

    // Detail band.
    report::Label* Tit_VlrLocal; // "VALOR EM " + the local symbol
    report::Memo* PDF_TxNome;
    report::Memo* PDF_TxVlrOri;
    report::Memo* PDF_TxMdOri;
    report::Memo* PDF_Taxa;
    report::Memo* PDF_TxVlrLocal;

    // Summaries.
    report::Memo* PDF_FinalNome;
    report::Memo* PDF_FinalValor;
    report::Label* PDF_Valor2;
    report::Label* PDF_Extenso;
    report::Band* RLB_Others;
    report::Memo* PDF_DetOthers;
    report::Label* PDF_Banco;
    report::Label* PDF_Cheque;
    report::Label* Tit_DtPgto;
    report::Label* PDF_DtPgto;
    report::Label* PDF_VlrCheque;
    report::Label* PDF_VlrDinheiro;
    report::Picture* RLI_Assina;
    report::Label* PDF_Assinatura;
    report::Label* PDF_Depto;
    report::Label* PDF_FoneFax;
};
