#pragma once
// The Excel export of the service or dispatch cost lines per period, on the
// period report frame: the processes the list holds (TDM_Truck.qyPesq, from
// its first row) with the general columns ticked (the description's) and
// their cost lines (this screen's own columns), the fourteen slots and the
// open-ended rows, either side by side on the process's row (by line) or one
// concept per row under it (by column); after a search on payment dates,
// optionally only the concepts paid within the period. The open-ended rows
// of every listed process are read in one statement first.
#include "periodo/ConceitosPeriodo.h"
#include "periodo/RelatorioFrame.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace excel { class Sheet; }
namespace ui { class RadioGroup; }

namespace relatorio {
// The general columns of the export, into the report's description.
void PlanilhaServCusto(Descricao& d);
} // namespace relatorio

class TF_ServCusto_RelatExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    explicit TF_ServCusto_RelatExcel(QWidget* owner = nullptr);

    // The frame's widgets under this screen's names.
    QFrame* Panel1;
    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* L_Qte;
    QLineEdit* Ed_pp1;
    QLineEdit* Ed_pp2;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QGroupBox* GB_Geral;
    QCheckBox* CB_IncHouse;
    QCheckBox* CB_Ref;
    QCheckBox* CB_DocNr;
    QCheckBox* CB_Origem;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Forne;
    QCheckBox* CB_FinalOPE;
    QCheckBox* CB_Todos;
    QGroupBox* GB_Opcao;
    QCheckBox* CB_Opcao;
    ui::RadioGroup* RG_Tipo; // 0 by line, 1 by column
    db::Query qyBusca;

    void FormShow() override;
    void CB_TodosClick() { CB_TodosCamposClick(); }
    void SB_FecharClick() { close(); }

protected:
    bool ConfereColunas() override;
    int EscreveTopo(excel::Sheet& s, bool externa) override;
    QSet<QString> CamposProprios() const override;
    int TitulosProprios(excel::Sheet& s, int linhaTitulos, int coluna) override;
    int CelulasProprias(excel::Sheet& s, int linha, int coluna, const relatorio::LinhaExcel& valores) override;

private:
    void LeConceitosNew();

    conceitos::Filtro filtro_;
    int primeiroBloco_ = 0;
    // The fourteen slots of the pass's rows.
    conceitos::Slots slots_{QStringLiteral("Cus")};
    QHash<int, QString> siglas_;                                 // the active currencies
    // The open-ended rows by process, read for each batch of the pass.
    std::optional<conceitos::Abertos> conceitosNew_;
};
