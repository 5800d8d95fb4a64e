#pragma once
// What the Excel options of the stored results per period (masters and
// processes) add to the period report frame's options screen: the names the
// lists hand their values to, the "GERAL:" boxes without "Todos", the
// calendar and the calculator, the period reports' title line, and the
// cells of the result sheet that follow the ticked columns on every row.
#include "periodo/RelatorioFrame.h"

#include <functional>
#include <memory>
#include <vector>

namespace resultado {

struct FolhaResultado;
class FolhasDaPassagem;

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
    TelaExcelResultado(const relatorio::Descricao& d, const FolhaResultado& folha, const char* nome, QWidget* owner);
    ~TelaExcelResultado() override;
    QString TituloPlanilha() const override;
    // Each row is written here from the fields of the pass, found once per
    // export, and from its sheet, read for each batch of the pass's rows:
    // nothing is looked up by name for each cell.
    void LeProprios(db::Query& lista) override;
    int EscreveLinhas(excel::Sheet& s, bool externa, int linha, const relatorio::LinhaExcel& valores) override;
    void FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha) override;
    // The pass reads the sheet the list joins to each row where the list
    // gives it; a list that does not leaves them to the batches' reads.
    QSet<QString> CamposProprios() const override;
    QSet<QString> CamposDasLinhas() const override;

private:
    struct Marcada;
    const FolhaResultado& folha_;
    std::vector<Marcada> marcadas_;
    std::unique_ptr<FolhasDaPassagem> folhas_;
    QString mascara_; // the amounts' two-decimal mask
};

// A general column: its box, its caption and the list's field; a date set
// (after the empty date) is written as text "dd/MM/yyyy", a direction as
// its word; a centred column has its cell and its heading centred; `lugar`
// is the box's place on screen where it is not the sheet's order.
struct ColunaGeral {
    enum Tipo { Texto, Data, Direcao };
    const char* caixa;
    QString legenda;
    QString campo;
    Tipo tipo = Texto;
    bool centrada = false;
    int lugar = -1;
};

// The workbook of a results list described by `d`: its general `colunas`
// (`porColuna` boxes a column, each heading the box's caption), then on
// every row the lowest result sheet (of `tabela`, keyed by `chaveFolha`) of
// the row's key (`chaveLinha`): `grupos` of amounts, the currency and the
// result, under `titulos`.
struct FolhaResultado {
    int porColuna;
    QString chaveLinha;
    QString tabela;
    QString chaveFolha;
    std::vector<QStringList> grupos;
    std::function<QStringList()> titulos;
    std::vector<ColunaGeral> colunas;
};
relatorio::Descricao DescricaoExcel(relatorio::Descricao d, const FolhaResultado& folha);

// The read of the result sheets of a batch of listed rows, ":lista"
// standing for their keys: the key, the `grupos`' amounts in their order,
// the result and the currency's sign, by key and the sheet's code
// downwards, so a key's lowest sheet comes last.
QStringList LeituraFolhas(const FolhaResultado& folha);
// The sheet's columns the list gives when it joins each row's sheets (the
// lists of these exports do): the sheet's key, the amounts, the result and
// its currency's code.
QStringList CamposDaFolha(const FolhaResultado& folha);
// The read of a batch whose rows carry their sheet: only the sheets of the
// keys of ":lista" with more than one (a list row may carry one that is not
// the lowest), as "0, key, the sheet's code, the amounts, the result, the
// currency's sign"; with `moedas`, also each currency as "1, its code, 0,
// nothing, its sign".
QStringList LeituraRepetidas(const FolhaResultado& folha, bool moedas);

} // namespace resultado
