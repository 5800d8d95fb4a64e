#pragma once
// The apportionment workbook of the results per house, on the period report
// frame: one row per trucking house of the listed masters, with the columns
// the user ticks, the house's revenue, cost and commission, its share of the
// master's cost by cubage and its result, all in the master's result
// currency. A master without houses, or without a result sheet, says so in
// a row of its own.
#include "periodo/RelatorioFrame.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace relatorio {
// The workbook's columns, its heads and the figures after them.
void DescreveExcelResultHouse(Descricao& d);
} // namespace relatorio

class TF_ResultHouRelatExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    explicit TF_ResultHouRelatExcel(QWidget* owner = nullptr);
    ~TF_ResultHouRelatExcel() override;

    // The column boxes in the sheet's order.
    QCheckBox* CB_RefHouse;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Export;
    QCheckBox* CB_Impoet;
    QCheckBox* CB_Viagem;
    QCheckBox* CB_FinOpe;
    QCheckBox* CB_Destino;
    QCheckBox* CB_TermDes;
    QCheckBox* CB_Conhe;
    QCheckBox* CB_Peso;
    QCheckBox* CB_Cuba;
    QCheckBox* CB_RefMaster;
    QCheckBox* CB_Inclusao;
    QCheckBox* CB_Origem;
    QCheckBox* CB_TermOri;
    QCheckBox* CB_Agente;
    QCheckBox* CB_Transp;
    QCheckBox* CB_Vendedor;
    QCheckBox* CB_Customer;
    QCheckBox* CB_Finaliza;
    QCheckBox* CB_Carrega;
    QCheckBox* CB_PrevSaida;
    QCheckBox* CB_Saida;
    QCheckBox* CB_Cota;
    QCheckBox* CB_Integra;
    QCheckBox* CB_Filial;
    // The frame's pieces under the names the list fills.
    QCheckBox* CB_Todos;
    QLabel* L_Qt;
    QLineEdit* Ed_Tit1;
    QLineEdit* Ed_Tit2;
    QToolButton* SB_Cancela;
    QLabel* L_Msg;
    QGroupBox* GB_Master;
    // What the filter hands over: the side of the amounts, the option and the seller.
    QLineEdit* Edit_Pgto;
    QLineEdit* RG_Filtro;
    QLineEdit* Ed_Cod;

    void FormShow() override;
    void CB_TodosClick() { CB_TodosCamposClick(); }
    void SB_CancelaClick();

protected:
    bool ConfereColunas() override;
    int EscreveTopo(excel::Sheet& s, bool externa) override;
    void EstilizaTitulos(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaColuna) override;
    void FechaCabecalho(excel::Sheet&, bool, int) override {}
    void FechaLinha(excel::Sheet&, bool, int, int) override {}
    void FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha) override;
    QSet<QString> CamposProprios() const override;
    void LeProprios(db::Query& lista) override;
    QSet<QString> CamposDasLinhas() const override;
    int EscreveLinhas(excel::Sheet& s, bool externa, int linha, const relatorio::LinhaExcel& valores) override;
    void ExportacaoConcluida() override;

private:
    // What the rows of the batch of the export's pass in hand need: their
    // houses and amounts, in one statement each over the batch's masters.
    void LeLote();
    // What one run read over the list, and what it found missing.
    struct Leitura;
    std::unique_ptr<Leitura> leitura_;
    // The note of the rates the last run missed; empty when it found them all.
    QString falta_;
};
