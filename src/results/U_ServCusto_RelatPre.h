#pragma once
// The filter of the service or dispatch cost lines per period, for the kind
// the menu gives in EdPar ("desp" or "serv"): the period and the date it
// applies to (entry, operational close, or a payment of any of the fourteen
// cost slots), one origin, client or supplier, and the order. The search
// goes into TDM_Truck.qyPesq over every branch, and its list
// TF_ServCusto_Relat shows it.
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
struct FiltroServCusto {
    enum Data { Inclusao, Operacional, Pagamento };
    enum Opcao { Periodo, Origem, Cliente, Fornecedor };
    enum Ordem { Referencia, OrigemNome };
    QString tipo; // Sv_TipoParam, bound as it stands
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0; // the origin, client or supplier chosen
    Ordem ordem = Referencia;
};

// Writes the search into `q` from fixed lines, in the order base, kind,
// period, option, order, every value bound.
void MontaPesquisaServCusto(const FiltroServCusto& f, db::Query& q);

class TF_ServCusto_RelatPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ServCusto_RelatPre(QWidget* owner = nullptr);
    ~TF_ServCusto_RelatPre() override;

    QLineEdit* EdPar; // "desp" or "serv"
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
    ui::RadioGroup* RG_Ordenar;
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
    FiltroServCusto Filtro() const;
};
