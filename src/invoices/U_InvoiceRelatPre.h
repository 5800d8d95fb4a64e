#pragma once
// The agent invoice report: issued and received invoices over a period, by
// number, by agent or as a financial agent's statement (every agent that
// reports to it), with their settlement state. The filter builds the
// statement of TDM_Inv.qyInvRelat from fixed lines, every value bound, and
// shows the list TF_InvoiceRelatProcura. Every branch's invoices are listed.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TF_InvoiceRelatProcura;
namespace db { class Query; }
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

// What the filter screen hands to the statement.
struct FiltroInvoiceRelat {
    enum Filtro { Numero, Periodo, AgenteInvoice, Statement, Sigla };
    enum Status { Todos, Aprovado, Reprovado, StandBy, Bacen, Provisao, Profit, NaoReprovado };
    enum Situacao { Aberta, Liquidada, Todas };
    enum Data { Emissao, Liquidacao };
    int filtro = Periodo;
    QString texto;  // the typed number or sigla
    int agente = 0; // the chosen agent (EdCod)
    QDate de, ate;
    int tipoA = 0; // Todos, Expo, Impo, Agente
    int tipoB = 0; // Todos, Truck, Serviço, Despacho
    int tipoC = 0; // Ambos, Emitida, Recebida
    int moeda = 2; // Dolar, Euro, Todas
    int nota = 0;  // ALL, DEBIT, CREDIT
    int status = Todos;
    int situacao = Todas;
    int data = Emissao;
    int ordem = 1; // number, date, agent, settlement date
};

// Writes the report's statement into `q` (closed) with its parameters.
void MontaPesquisaInvoiceRelat(const FiltroInvoiceRelat& f, db::Query& q);

class TF_InvoiceRelatPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceRelatPre(QWidget* owner = nullptr);
    ~TF_InvoiceRelatPre() override;

    ui::RadioGroup* RG_Filtro;
    QGroupBox* GB_Periodo;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QToolButton* SB_Calendario;
    QGroupBox* GB_Pesq;
    QLineEdit* Edit1;
    QToolButton* SB_Pesq;
    QLineEdit* EdCod;
    ui::RadioGroup* RG_TipoA;
    ui::RadioGroup* RG_TipoB;
    ui::RadioGroup* RG_TipoC;
    ui::RadioGroup* RG_Nota;
    ui::RadioGroup* RG_Status;
    ui::RadioGroup* RG_DataPesquisa;
    ui::RadioGroup* RG_Situacao;
    ui::RadioGroup* RG_Moeda;
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Procura;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_FiltroClick();
    void RG_DataPesquisaClick();
    void SB_PesqClick();
    void SB_ProcuraClick();
    void SB_FecharClick();

    FiltroInvoiceRelat Filtro() const;

private:
    // The agent lookup of the current filter item, titled `titulo`.
    void ChamaAgente(const QString& titulo);
    void PreencheRotulos(TF_InvoiceRelatProcura& lista) const;
};
