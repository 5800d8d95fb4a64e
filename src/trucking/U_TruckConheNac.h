#pragma once
// The national road waybill (C.T.R.C.) of one trucking house: one row of
// S_TruckConheHouNac through TDM_Truck.qyTrHoNac, created and filled from the
// house, its master, its goods, its driver and vehicles the first time the
// screen opens for the house; the four parties, the body, the charge ticks
// that make up the ICMS base and the amounts computed from the house's
// charge row (conhecimento::calcula), compared with the house again by
// "Calcular" (TF_CTRC_Altera); the number from a "CTRC" series, after which
// only the request data and observations change (TF_TruckConheNacObs).
//
// The caller leaves the house current in TDM_Serv.qyServ and its master in
// TDM_Truck.qyMaster; the screen closes qyTrHoNac when it goes, dropping an
// edit that was not saved.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "trucking/CalculoConhecimento.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QPushButton;
class QWidget;

class TF_CTRC_Altera;

namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

class TF_TruckConheNac : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckConheNac(QWidget* owner = nullptr);
    ~TF_TruckConheNac() override;

    // The four parties, in the order of their prefixes Rem, Des, Con, Emp.
    enum Parte { Remetente, Destinatario, Consignatario, Empresa };
    static constexpr int Partes = 4;

    QFrame* Panel1;
    QToolButton* SB_Edit;
    QToolButton* SB_Grava;
    QToolButton* SB_Cancela;
    QToolButton* SB_ArqCliente;
    QToolButton* SB_Calendario;
    QPushButton* BB_Fechar;
    QTabWidget* PageControl1;
    QWidget* TS_Geral;
    QWidget* TS_CTRC;
    QWidget* TS_ColEnt;
    // The collection/delivery page, scrolling inside its tab on a short screen.
    QWidget* SP_ColEnt;

    // Per party: choose, clear, open the registration; the CNPJ and city labels.
    QToolButton* SB_Remetente;
    QToolButton* SB_Destinatario;
    QToolButton* SB_Consignatario;
    QToolButton* SB_Redespacho;
    QToolButton* SB_CancRemetente;
    QToolButton* SB_CancDestinatario;
    QToolButton* SB_CancConsignatario;
    QToolButton* SB_CancEmpresa;
    QToolButton* SB_AbreRemetente;
    QToolButton* SB_AbreDestinatario;
    QToolButton* SB_AbreConsignatario;
    QToolButton* SB_AbreEmpresa;
    std::array<QLabel*, Partes> L_CNPJ;
    std::array<QLabel*, Partes> L_Cidade;
    QCheckBox* CB_EmpRede; // "Não imprimir": handed to the waybill's print

    // The body; DBE_C_Valor turns yellow when the goods carry two currencies.
    ui::DBEdit* DBE_C_Valor;
    std::array<ui::DBCheckBox*, 14> DBCB_Tx; // DBCB_Tx1 .. DBCB_Tx14
    ui::DBCheckBox* DBCB_APG;
    ui::DBCheckBox* DBCB_PG;
    QGroupBox* GB_Conceitos;
    QToolButton* SB_Calcular;
    QGroupBox* GB_Numero; // "C.T.R.C.  Nº"
    QToolButton* SB_Numero;
    // The waybill's print options and its e-mail.
    QToolButton* SB_PDF;
    QToolButton* SB_Email_CRTC;

    // The collection/delivery request page.
    QLabel* L_Cole;
    QLabel* L_Loc_Col;
    QLabel* L_Entre;
    QLabel* L_Loc_Ent;
    QLabel* L_Dt_Col;
    QLabel* L_Dt_Ent;
    QLabel* L_Hr_Col;
    QLabel* L_Hr_Ent;
    QGroupBox* GB_Emb;
    QToolButton* SB_Atualoza;
    QToolButton* SB_Rem;
    QToolButton* SB_Des;
    QToolButton* SB_Cli;
    QToolButton* SpeedButton1;
    // The request's print, PDF and e-mail.
    QToolButton* SB_SolCoEntPrint;
    QToolButton* SB_SolCoEntPDF;
    QToolButton* SB_Email_SoCoEn;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // The screen's own read of the house's charge row.
    db::Query qyTaxas;
    // The one-off reads of the creation.
    db::Query qyBusca;

    void FormShow() override;

    // What the waybill takes from its house, master, goods, driver and
    // vehicles as they stand now: read once for the creation and again for
    // the comparison of "Calcular".
    struct DadosHouse {
        QString natureza, coleta, entrega, notas, declaracoes, referencia;
        conhecimento::TotaisMercadoria mercadorias;
        QString motorista, veiculos, observacao;
    };
    DadosHouse LeDadosHouse();

    // Inserts, fills and posts the row of the current house.
    void CriaConhecimento();
    // Labels and enables the ticks from the charge row; in edit or insert
    // also computes the amounts into the row. False when nothing was
    // calculated (a rate of 100 or more) or the ticked charges carry two
    // currencies (the message is then in MsgMoedas).
    bool CalculaConhecimento();
    // Base, ICMS, "Outros" and total again from the ticks; only in edit.
    void RecalculaImpostos();
    // Fills the compare dialog: the row as it stands against what the house
    // gives now, and the computed ad valorem against charge slot 2.
    void ComparaCampos(TF_CTRC_Altera& altera);
    QString MsgMoedas;

    // The number group's "Gravar": the refusals, then NumeraConhecimento.
    void SB_NumeroClick();
    // The next number of a "CTRC" series into the waybill with the server's
    // date, written only while the waybill on the server has none; one that
    // has is refused with "Número já cadastrado" and uses up no number. A
    // series held by a live holder is refused naming it; right 1 may then
    // release it (serienf::LiberaSerie) and number.
    void NumeraConhecimento();
    // The screen's copy of the waybill takes the row as the server holds it
    // now (numbered here or by another workstation), so the user's next save
    // is not refused as stale.
    void ReleConhecimento();

    // The waybill: refused while edited or without a date; then the options
    // and the holder's print.
    void SB_PDFClick();
    // The request: filled from the editor as it shows now, then the copies
    // dialog; or saved as "Sol_Coleta_Entrega_" + the reference.
    void SB_SolCoEntPrintClick();
    void SB_SolCoEntPDFClick();
    void SB_Email_CRTCClick();
    void SB_Email_SoCoEnClick();
    // The text the request page's edit of `campo` shows now, typed text included.
    QString TextoPedido(const QString& campo) const;
    // The reference as the page shows it.
    QString ReferenciaExibida(QWidget* pagina) const;
    // The display format of a waybill column ("" for texts).
    static QString FormatoExibicao(const QString& campo);

    void SB_EditClick();
    void SB_GravaClick();
    void SB_CancelaClick();
    void SB_CalcularClick();
    void SB_ArqClienteClick();
    void SB_CalendarioClick();
    void DBCB_APGClick();
    void DBCB_PGClick();
    void SB_RemetenteClick() { EscolheParte(Remetente); }
    void SB_DestinatarioClick() { EscolheParte(Destinatario); }
    void SB_ConsignatarioClick() { EscolheParte(Consignatario); }
    void SB_RedespachoClick() { EscolheParte(Empresa); }
    void SB_CancRemetenteClick() { ApagaParte(Remetente); }
    void SB_CancDestinatarioClick() { ApagaParte(Destinatario); }
    void SB_CancConsignatarioClick() { ApagaParte(Consignatario); }
    void SB_CancEmpresaClick() { ApagaParte(Empresa); }
    void SB_AbreRemetenteClick() { AbreParte(Remetente); }
    void SB_AbreDestinatarioClick() { AbreParte(Destinatario); }
    void SB_AbreConsignatarioClick() { AbreParte(Consignatario); }
    void SB_AbreEmpresaClick() { AbreParte(Empresa); }
    void BB_FecharClick();

    void EscolheParte(Parte p);
    void ApagaParte(Parte p);
    void AbreParte(Parte p);
    void MostraModo();
    void Traduz();

private:
    // The calculation's inputs: the house's charge row (its ad valorem
    // percentage when asked) and the waybill row as it stands.
    conhecimento::Entrada LeEntrada(bool comAdValorem);
    void GravaImpostos(const conhecimento::Resultado& r);
    QToolButton* BotaoParte(Parte p) const;
    bool Editando() const;
    void Botoes(bool editando);
    void Informa(const QString& texto);
    void ErroServidor(const QString& mensagem);
    void AbreBusca(const QStringList& sql, const QList<std::pair<QString, QVariant>>& params);
};
