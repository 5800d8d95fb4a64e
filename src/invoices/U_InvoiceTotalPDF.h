#pragma once
// The agent invoice as a document: the printout and its PDF (an A4 page, in
// English whatever the user's language) and the worksheet that carries the
// same content. Both read the invoice the issuing screen shows through one
// routine, so they print the same header, agent, lines and sums.
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

class TF_InvoiceTotal;

// What an invoice's documents print, read once from the company profile,
// the current rows of TDM_Inv.qyInvoice and qyInvTot and the issuing screen.
struct DadosInvoice {
    // The company's invoice header and signature.
    QString InvoiceRazao;
    std::array<QString, 7> InvoiceEnd;
    QString AssMontada; // the head-office line; empty unless InvoiceOffice is "True"
    std::array<QString, 5> E_Ass;

    QString numero, debCre, referencia, numDoc, moeda;
    QDate data;
    QString agenteFanta;
    std::array<QString, 3> agenteLin;
    QStringList comentario; // the comment memo's lines; none when its first is empty
    double total = 0;       // signed: negative for a credit note

    struct Linha {
        QString texto;
        double debito = 0, credito = 0;
    };
    std::array<Linha, 16> linhas;
    double somaDebito = 0, somaCredito = 0; // rounded to cents

    bool credito() const { return debCre == QLatin1String("CREDIT"); }
};

DadosInvoice CarregaDadosInvoice(const TF_InvoiceTotal& tela);

// The invoice date in English: "Mar" + `entre` + "5" + ",  " + "2025".
QString DataInvoiceIngles(const QDate& data, const QString& entre);
// "Please find below details about this debit (credit) note".
QString ObsInvoice(const DadosInvoice& d);
// An amount as the invoice prints it ("###,###,##0.00", the installation's
// separators).
QString ValorInvoice(double valor);

// The layout of the printout and the PDF.
class TF_InvoiceTotalPDF {
public:
    TF_InvoiceTotalPDF();
    TF_InvoiceTotalPDF(const TF_InvoiceTotalPDF&) = delete;
    TF_InvoiceTotalPDF& operator=(const TF_InvoiceTotalPDF&) = delete;

    report::Report RLReport1;

    report::Label* PDF_Label1;
    std::array<report::Label*, 7> PDF_End;
    report::Label* PDF_AgFanta;
    std::array<report::Label*, 3> PDF_AgLin;
    report::Label* PDF_Numero;
    report::Label* PDF_Data;
    report::Label* PDF_LabCarrier;
    report::Label* RLL_Ref;
    report::Label* RLL_Doc;

    report::Memo* PDF_Descri;
    report::Label* PDF_DebCre;

    report::Label* PDF_Obs;
    report::Label* PDF_LabMoedaDebit;
    report::Label* PDF_LabMoedaCredit;
    std::array<report::Label*, 16> PDF_Linha;
    std::array<report::Label*, 16> PDF_Debit;
    std::array<report::Label*, 16> PDF_Credit;
    report::Label* PDF_TotDebit;
    report::Label* PDF_TotCredit;
    report::Label* PDF_LabMoedaTot;
    report::Label* PDF_Total;
    report::Memo* RL_EndTexto;

    report::Label* PDF_AssMontada;
    std::array<report::Label*, 5> PDF_Ass;
    report::Label* PDF_Traco;
    report::Label* PDF_AssMontada2;
    report::Label* RLLabel14;
};

// Fills the layout from the issuing screen's current invoice.
void MontaInvoicePDF(const TF_InvoiceTotal& tela, TF_InvoiceTotalPDF& pdf);

// The screen's "Impressão" (the copies dialog, its button disabled
// meanwhile) and PDF buttons (saved into the notices folder as "Invoice_"
// and the number without its slash).
void ImprimeInvoice(TF_InvoiceTotal& tela);
void SalvaPdfInvoice(TF_InvoiceTotal& tela);
