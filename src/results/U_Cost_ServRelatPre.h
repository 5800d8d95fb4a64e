#pragma once
// The filter of the service and dispatch results per period, in period mode
// ("mas") or P/L mode ("pl"), for the kind the menu gives ("desp" or
// "serv"): the period and the date it applies to, one client, supplier or
// customs broker, the kind, the order and whether cancelled processes count.
// The search goes into TDM_Truck.qyPesq over every branch, and its list
// TF_Cost_ServRelat shows it.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
namespace db { class Query; }
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

// The search as the filter's choices give it.
struct FiltroResultadoServ {
    enum Tipo { Despacho, Servico, Ambos };
    enum Data { Inclusao, FinalizaOperacional, FinalizaFinanceira, Recebida, Entrega };
    enum Opcao { Periodo, Cliente, Fornecedor, Despachante };
    enum Ordem { Numero, ClienteNome };
    Tipo tipo = Ambos;
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0; // the client, supplier or broker chosen
    bool incluiCanceladas = false;
    Ordem ordem = Numero;
};

// Writes the search into `q` from fixed lines, in the order base, kind,
// period, option, order, every value bound.
void MontaPesquisaResultadoServ(const FiltroResultadoServ& f, db::Query& q);

class TF_Cost_ServRelatPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Cost_ServRelatPre(QWidget* owner = nullptr);
    ~TF_Cost_ServRelatPre() override;

    QLabel* L_Tipo;   // "desp" or "serv"
    QLineEdit* EdPar; // "mas" or "pl"
    QScrollArea* ScrollBox1;
    QGroupBox* GB_Periodo;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Data;
    ui::RadioGroup* RG_Opcao;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Pesq;
    QLabel* L_Cod;
    ui::RadioGroup* RG_Tipo;
    ui::RadioGroup* RG_Ordenado;
    QCheckBox* CB_IncCanc;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_OpcaoClick();
    void SB_PesqClick();
    void SB_IniciarClick();
    void SB_FecharClick();

    // False after its messages (both may show).
    bool ValidaFiltro();
    // The choices of the screen as a search.
    FiltroResultadoServ Filtro() const;
};
