#pragma once
// What the Excel options of the stored results per period (masters and
// processes) add to the period report frame's options screen: the names the
// lists hand their values to, the "GERAL:" boxes without "Todos", the
// calendar and the calculator, the period reports' title line, and the
// cells of the result sheet that follow the ticked columns on every row.
#include "periodo/RelatorioFrame.h"

#include <functional>
#include <vector>

namespace resultado {

class TelaExcelResultado : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    // The frame's pieces under the names the lists fill.
    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* L_Qte;
    QLineEdit* Ed_pp1;
    QLineEdit* Ed_pp2;
    QGroupBox* GroupBox1; // "Planilha:"
    QGroupBox* GB_Colunas;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;

    void SB_FecharClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();

protected:
    TelaExcelResultado(const relatorio::Descricao& d, const char* nome, QWidget* owner);
    QString TituloPlanilha() const override;
};

// The workbook of a results list described by `d`: its general columns
// (`porColuna` boxes a column, each heading the box's caption), then on
// every row the result sheet read once for the whole list (`leitura`, its
// rows keyed by `chaveFolha`, the list's by `chaveLinha`): `grupos` of
// amounts, the currency and the result, under `titulos`.
struct FolhaResultado {
    int porColuna;
    QString chaveLinha;
    QStringList leitura;
    QString chaveFolha;
    std::vector<QStringList> grupos;
    std::function<QStringList()> titulos;
};
relatorio::Descricao DescricaoExcel(relatorio::Descricao d, std::vector<relatorio::ColunaExcel> colunas,
                                    const FolhaResultado& folha);

// A text cell ("@") of the list's `campo`, optionally centred.
relatorio::CelulaExcel CelulaTexto(const QString& campo, bool centrado = false);
// A date of the list set (after the empty date) as text "dd/MM/yyyy", the
// cell formatted as text either way.
relatorio::CelulaExcel CelulaData(const QString& campo, bool centrado = false);
// The result cells of a row from the figures of its sheet (none: no sheet):
// per group of amounts an empty separator and the amounts, then "."
// (written even without a sheet), the currency centred as text and the
// result. An amount is in the two-decimal mask, left empty when it rounds
// to no cent.
std::vector<relatorio::CelulaExcel> CelulasFolha(const std::vector<QStringList>& grupos, const QString& moeda,
                                                 const QString& resultado);

} // namespace resultado
