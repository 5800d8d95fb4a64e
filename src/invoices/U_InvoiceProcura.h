#pragma once
// The agent invoices, issued and received, of one trucking master or of one
// service or dispatch process, with the owner's document data and the date of
// its sheet's financial close; from here the user issues an invoice, records a
// received one, or opens the one selected. TDM_Inv.qyMostra holds the list.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class DBGrid; }

class TF_InvoiceProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceProcura(QWidget* owner = nullptr);
    ~TF_InvoiceProcura() override;

    // Set by the caller: the owner's kind ("truck" or the process kind) and
    // its code as text (the master's, or the process's).
    QLineEdit* EditParam;
    QLineEdit* EdCodMas;
    QLineEdit* EdCodHou;
    QLabel* L_RefMaster;
    QLabel* L_NrDoc;
    QLabel* L_Origem;
    QLabel* L_Terminal;
    QLabel* L_Agente;
    QLabel* L_Saida;
    QLabel* L_Carrega;
    QLabel* L_FFinan;
    QLabel* L_Inv;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_Fechar;
    QToolButton* SB_InvoiceEmissao;
    QToolButton* SB_InvoiceRecebida;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Visualiza;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_InvoiceEmissaoClick();
    void SB_InvoiceRecebidaClick();
    void SB_VisualizaClick();
    void SB_FecharClick();

    // The owner's code and, for a master, where it came from.
    int Codigo() const { return codigo_; }
    // The close date of the owner's sheet ("" while open or without sheet).
    QString Fechamento() const { return fechamento_; }

private:
    bool Master() const;
    void TestaFechamento();
    bool Fechado();
    void Carrega();
    void AbreInvoiceVazia();
    QString RotuloReferencia() const;
    int codigo_ = 0;
    QString fechamento_;
};
