#include "results/TelaExcelResultado.h"

#include "calendar/U_Periodo.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/U_Constantes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

namespace resultado {

TelaExcelResultado::TelaExcelResultado(const relatorio::Descricao& d, const char* nome, QWidget* owner)
    : relatorio::TF_RelatorioExcel(d, nome, owner)
{
    setWindowTitle(u"Excel"_s);
    NomeiaPeriodo(L_De, L_Ate, L_Qte, Ed_pp1, Ed_pp2);
    GroupBox1 = named(GroupBox7, "GroupBox1");
    GB_Colunas = named(GroupBox2, "GB_Colunas");
    GB_Colunas->setTitle(u"GERAL:"_s);
    // These screens offer no "Todos".
    CB_TodosCampos->hide();

    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    // Beside Excel, in the frame's row of buttons.
    for (QObject* filho : layout()->children())
        if (auto* linha = qobject_cast<QBoxLayout*>(filho); linha && linha->indexOf(SB_Excel) >= 0) {
            const int depois = linha->indexOf(SB_Excel) + 1;
            linha->insertWidget(depois, SB_Calculadora);
            linha->insertWidget(depois, SB_Calendario);
        }
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    registerTexts();
}

QString TelaExcelResultado::TituloPlanilha() const
{
    return planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text());
}

void TelaExcelResultado::SB_FecharClick()
{
    close();
}

void TelaExcelResultado::SB_CalendarioClick()
{
    AbreCalendario();
}

void TelaExcelResultado::SB_CalculadoraClick()
{
    AbreCalculadora();
}

relatorio::CelulaExcel CelulaTexto(const QString& campo, bool centrado)
{
    return {relatorio::Celula::Texto, campo, centrado ? excel::AlignCenter : 0, {}, {}};
}

relatorio::CelulaExcel CelulaData(const QString& campo, bool centrado)
{
    relatorio::CelulaExcel c = CelulaTexto(campo, centrado);
    c.calcula = [campo](const relatorio::LinhaExcel& l) { return relatorio::DataCurta(l, campo); };
    return c;
}

std::vector<relatorio::CelulaExcel> CelulasFolha(const std::vector<QStringList>& grupos, const QString& moeda,
                                                 const QString& resultado)
{
    using relatorio::Celula;
    std::vector<relatorio::CelulaExcel> celulas;
    for (const QStringList& grupo : grupos) {
        celulas.push_back({Celula::Simples, {}, 0, {}, {}});
        for (const QString& campo : grupo)
            celulas.push_back({Celula::Valor, campo, 0, {}, {}});
    }
    celulas.push_back({Celula::Simples, {}, 0, [](const relatorio::LinhaExcel&) { return u"."_s; }, {}});
    celulas.push_back(CelulaTexto(moeda, true));
    celulas.push_back({Celula::Valor, resultado, 0, {}, {}});
    return celulas;
}

relatorio::Descricao DescricaoExcel(relatorio::Descricao d, std::vector<relatorio::ColunaExcel> colunas,
                                    const FolhaResultado& folha)
{
    d.excel = std::move(colunas);
    d.caixasPorColuna = folha.porColuna;
    d.tituloDaCaixa = true;
    d.colunaAVazia = true;
    d.assinatura = false;
    d.chaveLinha = folha.chaveLinha;
    const QString moeda = u"Mo_Sigla"_s;
    const QString resultado = u"Cs_ResultValor"_s;
    QStringList figuras;
    for (const QStringList& grupo : folha.grupos)
        figuras << grupo;
    d.complementos = {{folha.leitura, folha.chaveFolha, figuras + QStringList{moeda, resultado}}};
    d.titulosFinais = folha.titulos;
    d.finais = CelulasFolha(folha.grupos, moeda, resultado);
    return d;
}

} // namespace resultado
