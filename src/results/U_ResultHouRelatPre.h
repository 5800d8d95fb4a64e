#pragma once
// The filter of the results per house ("Resultado por House (Rateio)"): the
// trucking masters of a period, by the date chosen, restricted to an origin
// port, terminal, carrier or a seller with a house on the master, and the
// load kind. The search goes into TDM_Relat.qyResult and its list
// TF_ResultHouRelat shows it; every branch's masters are listed.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QGroupBox;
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
struct FiltroHouse {
    enum Data { Inclusao, SaidaEfetiva, FinalizaFinanceira, FinalizaOperacional };
    enum Opcao { Periodo, Origem, Terminal, Transportadora, Vendedor };
    enum Ordem { Referencia, OrigemNome };
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0;  // the port, terminal, carrier or seller chosen
    QString carga;   // "LCL", "FCL", "Granel" or empty for every load
    Ordem ordem = OrigemNome;
};

// Writes the search into `q` from fixed lines: kind, period, option, load,
// order, every value bound.
void MontaPesquisaHouse(const FiltroHouse& f, db::Query& q);

class TF_ResultHouRelatPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ResultHouRelatPre(QWidget* owner = nullptr);
    ~TF_ResultHouRelatPre() override;

    QScrollArea* ScrollBox1;
    ui::RadioGroup* RG_Filtro;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Chama;
    QLineEdit* Ed_Cod;
    ui::RadioGroup* RG_Periodo;
    QGroupBox* GB_Datas;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Ordenar;
    ui::RadioGroup* RG_Valores;
    ui::RadioGroup* RG_Carga;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_FiltroClick();
    void SB_ChamaClick();
    void SB_IniciarClick();
    void SB_FecharClick();

    FiltroHouse Filtro() const;
    // "COLLECT", "PREPAID" or empty, from RG_Valores.
    QString Lado() const;

private:
    bool Valida();
};
