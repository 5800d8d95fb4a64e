#pragma once
// The quotation workbook of the quotations per period, on the period report
// frame: one row per quotation of TDM_Relat.qyCota with the data columns the
// user ticks (the description's), then each ticked charge slot and cost slot
// as amount, currency and side (this screen's own columns). What the list
// does not hold, the quotation's other fields, its first slot rows and the
// seller and client names, comes from one joined statement over the list.
#include "periodo/RelatorioFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;
namespace excel { class Sheet; }
namespace relatorio {
template <class T>
class LotePorChave;
}
struct RespostaCota;

namespace relatorio {
// The data columns of the workbook and what they read beyond the list, into
// the report's description.
void PlanilhaCotas(Descricao& d);
} // namespace relatorio

// The export's statement for a batch of the list's rows (their keys as ":lista"): every
// quotation with its first charge and cost rows, its seller's initials and
// its client's sellers, only the columns the workbook writes.
QStringList SqlPlanilhaCotas();

class TF_CotaTruck_RelatExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    static constexpr int kSlotsCota = 14;

    explicit TF_CotaTruck_RelatExcel(QWidget* owner = nullptr);
    ~TF_CotaTruck_RelatExcel() override;

    // The frame's column boxes under this screen's names.
    QCheckBox* CB_NrCota;
    QCheckBox* CB_DtCota;
    QCheckBox* CB_Status;
    QCheckBox* CB_Carga;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Transp;
    QCheckBox* CB_OriLoc;
    QCheckBox* CB_OriTer;
    QCheckBox* CB_DesLoc;
    QCheckBox* CB_DesTer;
    QCheckBox* CB_Vende;
    QCheckBox* CB_Custom;
    QCheckBox* CB_AdValor;
    QCheckBox* CB_Modal;
    QCheckBox* CB_Transfe;
    QCheckBox* CB_Follow;
    QCheckBox* CB_Valida;
    QCheckBox* CB_Pedido;
    QCheckBox* CB_Todos;
    // Index 1..14; index 0 unused.
    QCheckBox* CB_TxVe[kSlotsCota + 1] = {};
    QCheckBox* CB_TxCo[kSlotsCota + 1] = {};
    QCheckBox* CB_AllHouse;
    QCheckBox* CB_AllMaster;
    QLineEdit* EdQte;
    QLineEdit* EdTitulo;
    QLineEdit* Ed_De;
    QLineEdit* Ed_Ate;
    QToolButton* SB_Cancela;

    void FormShow() override;
    void CB_TodosClick() { CB_TodosCamposClick(); }
    void CB_AllHouseClick();
    void CB_AllMasterClick();
    void SB_CancelaClick() { close(); }

    // The eighteen data boxes in the sheet's order.
    std::vector<QCheckBox*> Colunas() const { return Caixas(); }

    // Writes the sheet of every quotation of TDM_Relat.qyCota; answers the
    // last row written.
    int MontaPlanilha(excel::Sheet& s);

protected:
    bool ConfereColunas() override;
    int LinhasContadas() const override;
    int EscreveTopo(excel::Sheet& s, bool externa) override;
    void EstilizaTitulos(excel::Sheet&, bool, int, int) override {}
    void FechaCabecalho(excel::Sheet& s, bool externa, int linhaTitulos) override;
    void FechaLinha(excel::Sheet&, bool, int, int) override {}
    void FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha) override;
    int TitulosProprios(excel::Sheet& s, int linhaTitulos, int coluna) override;
    int CelulasProprias(excel::Sheet& s, int linha, int coluna, const relatorio::LinhaExcel& valores) override;
    void LeProprios(db::Query& lista) override;
    QSet<QString> CamposDasLinhas() const override;
    int EscreveLinhas(excel::Sheet& s, bool externa, int linha, const relatorio::LinhaExcel& valores) override;

private:
    // The headings' row, A to FT.
    static excel::Range Titulos(excel::Sheet& s, int linhaTitulos);
    // Whether a ticked box writes what the joined statement gives.
    bool LeJuncao() const;
    QHash<int, QString> siglas_; // the currency codes, read once a workbook
    int ultimaLinha_ = 0;
    // The joined statement's answers, a batch of the export's rows at a
    // time, each kept as its columns come (no field names per row).
    std::unique_ptr<relatorio::LotePorChave<RespostaCota>> respostas_;
    // The current row's answer (null: none), for its slot cells.
    const RespostaCota* resposta_ = nullptr;
    // The description's cells read the answer's fields by name: one table
    // of them, its keys set once an export and its values those of the row.
    QHash<QString, QVariant> campos_;
    std::vector<QVariant*> valoresCampos_;
    // The amounts' mask, the same for every cell of an export.
    QString duasCasas_;
};
