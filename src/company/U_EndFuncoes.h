#pragma once
// The yearly document numbers (process and master references, receipts, agent
// invoices, truck quotations), the Nota Fiscal total and the hooks other
// subsystems call with fixed arguments. The routines live on a holder that is
// never shown: a caller creates it, sets the fields a routine reads, calls the
// routine and frees the holder.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

class TF_EndFuncoes : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EndFuncoes(QWidget* owner = nullptr);

    // Branch name read by SomaTotalNF.
    QLineEdit* EdNFNomeFilial;
    // Filled by the Nota Fiscal print screen before RotinaImpressaoNF.
    QLineEdit* EdTipoNF;
    QLineEdit* EditBairro;
    QLineEdit* EditCEP;
    QLineEdit* EdPortaPrint;
    QLineEdit* E_RefCli;
    QLineEdit* E_Fone;
    QLineEdit* E_RefMaster;
    QLineEdit* E_Master;
    QLineEdit* E_House;
    QLineEdit* E_Navio;
    QLineEdit* E_ETA;
    QLineEdit* E_NrVol;
    QLineEdit* E_Peso;
    QLineEdit* E_Shipper;
    QLineEdit* E_Cnee;
    QLineEdit* E_Cuba;
    QLineEdit* E_Receipt;
    QLineEdit* E_Orig;
    QLineEdit* E_Dest;
    QLineEdit* E_TipoCarga;
    QLineEdit* E_FinalDest;
    QPlainTextEdit* M_Cntr;
    ui::MessageDlg MD;

    // Each draws the next number of its counter for the server's current year.
    // The writing ones need their row in edit or insert state; the caller posts.
    void PegaNumeroReferencia(); // TDM_Serv.qyServ Sv_Referencia, "-S"/"-D"/"-T" by Sv_TipoParam
    void PegaNumeroMaster();     // TDM_Truck.qyMaster Mat_RefMaster
    void PegaNumeroRecibo();     // TDM_Serv.qyRecibo Rc_NrRecibo
    QString PegaNumeroInvoice();
    QString PegaNumeroCotacao();

    // The row of year `yy` with every counter 0 (kept when another workstation
    // created it first).
    void CriaNumeroAno(const QString& yy);
    // Sets to 0 the counters of the year row open in TDM_Serv.qyServNr that are
    // NULL, each in its own statement, so no other counter is written back.
    void ZeraNumerosNulos();

    double SomaTotalNF(double a1, double a2, double a3, double a4, double a5, double a6, double a7) const;
    void AvisaModeloNF();
    void RotinaImpressaoNF() {}

    // Last number drawn by PegaNumeroInvoice / PegaNumeroCotacao.
    QString NumeroInvoice;
    QString NumeroCotacao;

    // yy "/" the counter filled with zeros to five digits (more digits in full).
    static QString FormataNumero(const QString& yy, qint64 n);
    // The counter to draw from, one of a fixed list.
    enum class Contador { Numero, Recibo, Master, Invoice, CotaTruck };

private:
    QString PegaNumero(Contador c);
};

// The gross of a Nota Fiscal: the untaxed and taxed line sums and the five
// taxes (SS, IR, CS, PC, OT) added up, except that the branch named
// "CAMPINAS" leaves the untaxed lines and the IR out.
double SomaTotalNF(const QString& filial, double a1, double a2, double a3, double a4, double a5, double a6,
                   double a7);

// The integration hook; this edition sends nothing.
void EnviaIntegracao(const QString& evento);
