#pragma once
// The imported air houses of the sibling air program (A_Master, A_House)
// whose flight arrived in a period, on the period report frame: the filter
// TF_Air_HouRelatPre writes the search into TDM_Relat.qyAir, narrowed by one
// of nine search items and by whether a process of this system was made
// from the house; its list TF_Air_HouRelat writes its own workbook under
// right 21 (no options screen, no external head). Every branch's houses are
// listed.
#include "periodo/RelatorioFrame.h"

class QProgressBar;

namespace relatorio {
const Descricao& DescricaoAir();
// The air search of `e` in `q`: the frame's lines with the import kind bound.
void MontaPesquisaAir(const Escolha& e, db::Query& q);
// The integration group of a sibling list over `colunaCodigo` (the house's
// key): "Em Aberto" leaves out the houses a process of `modal` was made
// from, "Transferido" keeps only those, "Ambos" adds nothing. A process
// without a code matches no house, so it changes neither list.
GrupoFiltro IntegracaoIrma(const QString& colunaCodigo, const QString& modal);
// The workbook of a sibling house list: A1 the caption + " - TRUCK", the
// titles on row 3, from row 4 one row per list row with the text of each of
// `campos` under the text format, the list's colours and fitted columns.
// Each row is released once written (excel::Sheet::release): on a streaming
// workbook the rows go to the file as they come. The rows are read by a pass
// of their own over the list's statement, only `campos` where its select list
// is plain columns, else `selecao` in place of that select list (the lines
// before its "from" line) where given.
void PlanilhaListaIrma(excel::Sheet& s, db::Query& q, const QString& titulo, const QStringList& titulos,
                       const QStringList& campos, QProgressBar* progresso, const QStringList& selecao = {});
} // namespace relatorio

// The filter of a sibling program's houses: the frame's with the period of
// its one date kind, the integration group and the final destination note.
class TF_HouIrmaPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    ui::RadioGroup* RG_Integra;
    QLabel* L_FDes;

    void FormShow() override;
    void RG_OpcaoClick() override;

protected:
    TF_HouIrmaPre(const relatorio::Descricao& d, const char* nome, QWidget* owner);
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};

class TF_Air_HouRelatPre : public TF_HouIrmaPre {
    Q_OBJECT
public:
    explicit TF_Air_HouRelatPre(QWidget* owner = nullptr);

    // The frame's pieces under this screen's names.
    ui::RadioGroup* RG_Pesquisa;
    QLineEdit* EditNome;
    QLabel* EdCodigo;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void LinhasProprias(db::Query& q) override;
};

// The list of a sibling program's houses: the frame's list with a progress
// bar and its own workbook, no row opening.
class TF_HouIrmaLista : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    QProgressBar* ProgressBar1;
    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_ExcelClick() override;
    // The fields the workbook writes, in its columns' order, and the select
    // list that reads them (empty: the list's own narrowed to them).
    const QStringList& CamposPlanilha() const { return campos_; }
    const QStringList& SelecaoPlanilha() const { return selecao_; }

protected:
    TF_HouIrmaLista(const relatorio::Descricao& d, const char* nome, QStringList campos, QWidget* owner,
                    QStringList selecao = {});
    // The sheet's titles in the user's language, one per field.
    virtual QStringList TitulosPlanilha() const = 0;

private:
    QStringList campos_;
    QStringList selecao_;
};

class TF_Air_HouRelat : public TF_HouIrmaLista {
    Q_OBJECT
public:
    explicit TF_Air_HouRelat(QWidget* owner = nullptr);

    QLabel* L_Pp1;
    QLabel* L_Pp2;

protected:
    QStringList TitulosPlanilha() const override;
};

void registraTelasAirHouRelat();
