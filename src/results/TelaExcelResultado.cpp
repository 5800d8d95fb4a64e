#include "results/TelaExcelResultado.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/ResultPeriodoPL.h"
#include "periodo/PlanilhaPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace resultado {

TelaExcelResultado::TelaExcelResultado(QWidget* owner, const char* name, const QString& titulo,
                                       const QString& quantidade, const QString& colunas)
    : ui::Form(owner, name, titulo)
{
    auto* periodo = new QHBoxLayout;
    L_De = named(new QLabel(this), "L_De");
    L_Ate = named(new QLabel(this), "L_Ate");
    periodo->addWidget(new QLabel(u"De:"_s, this));
    periodo->addWidget(L_De);
    periodo->addSpacing(12);
    periodo->addWidget(new QLabel(u"Até:"_s, this));
    periodo->addWidget(L_Ate);
    periodo->addStretch(1);
    auto* qte = named(new QGroupBox(quantidade, this), "GB_Qte");
    L_Qte = named(new QLabel(qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(qte))->addWidget(L_Qte);
    periodo->addWidget(qte);

    GroupBox1 = named(new QGroupBox(u"Planilha:"_s, this), "GroupBox1");
    CB_Externo = named(new QCheckBox(u"Externa"_s, GroupBox1), "CB_Externo");
    (new QHBoxLayout(GroupBox1))->addWidget(CB_Externo);
    GB_Colunas = named(new QGroupBox(colunas, this), "GB_Colunas");
    grade_ = new QGridLayout(GB_Colunas);

    Ed_pp1 = named(new QLineEdit(this), "Ed_pp1");
    Ed_pp2 = named(new QLineEdit(this), "Ed_pp2");
    Ed_pp1->hide();
    Ed_pp2->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* botoes = new QHBoxLayout;
    for (QToolButton* b : {SB_Excel, SB_Calendario, SB_Calculadora})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(botoes);
    box->addLayout(periodo);
    box->addWidget(GroupBox1);
    box->addWidget(GB_Colunas, 1);
    box->addWidget(ProgressBar1);

    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
}

QCheckBox* TelaExcelResultado::NovaColuna(const char* nome, const QString& texto, int porColuna)
{
    auto* c = named(new QCheckBox(texto, GB_Colunas), nome);
    grade_->addWidget(c, colunas_ % porColuna, colunas_ / porColuna);
    ++colunas_;
    return c;
}

void TelaExcelResultado::FormShow() {}

void TelaExcelResultado::SB_ExcelClick()
{
    db::Query& q = session().truck().qyPesq;
    // However the export ends, the button, the bar and the list's row come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, nullptr, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(L_Qte->text().toInt(), 0);
        excel::Workbook book;
        MontaPlanilha(book.activeSheet());
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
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

QHash<int, QVariantList> TelaExcelResultado::LePorLista(const QStringList& sql, const QString& chaveLista,
                                                        const QString& chave, const QStringList& colunas)
{
    db::Query busca(&session().connection());
    busca.cachedUpdates = false;
    db::openOverList(session().truck().qyPesq, busca, sql, chaveLista);
    ++Consultas;
    const db::CloseOnExit fecha(busca);
    QHash<int, QVariantList> linhas;
    for (busca.first(); !busca.eof(); busca.next()) {
        const int k = busca.fieldByName(chave).asInteger();
        if (linhas.contains(k))
            continue;
        QVariantList valores;
        valores.reserve(colunas.size());
        for (const QString& c : colunas)
            valores << busca.fieldByName(c).value();
        linhas.insert(k, valores);
    }
    return linhas;
}

int TelaExcelResultado::EscreveCabecalho(excel::Sheet& s)
{
    Consultas = 0;
    const QString titulo = planilha::TituloPeriodo(windowTitle(), L_De->text(), L_Ate->text(), L_Qte->text());
    return planilha::EscreveCabecalho(s, CB_Externo->isChecked(), titulo, Ed_pp1->text() + u" - "_s + Ed_pp2->text());
}

int TelaExcelResultado::EscreveTitulos(excel::Sheet& s, int linha, const QStringList& titulos)
{
    const int ultima = int(titulos.size());
    for (int c = 1; c <= ultima; ++c)
        s.cell(linha, c).setValue(titulos.at(c - 1));
    planilha::EstilizaTitulos(s, CB_Externo->isChecked(), linha, ultima);
    return ultima;
}

int TelaExcelResultado::EscreveLinhas(excel::Sheet& s, int titulos,
                                      const std::function<int(int linha, db::Query& lista)>& escreve)
{
    const bool externa = CB_Externo->isChecked();
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().truck().qyPesq);
    int linha = titulos;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        s.cell(linha, 1).setValue(QString());
        planilha::BordaLinha(s, externa, linha, escreve(linha, q));
    }
    planilha::Finaliza(s, externa, titulos, linha);
    ProgressBar1->setValue(0);
    return linha;
}

void CelulaTexto(excel::Sheet& s, int linha, int coluna, const QString& texto, bool centrado)
{
    excel::Range r = s.cell(linha, coluna);
    r.setNumberFormat(u"@"_s).setValue(texto);
    if (centrado)
        r.setHorizontalAlignment(excel::AlignCenter);
}

void CelulaData(excel::Sheet& s, int linha, int coluna, const QDate& data, bool centrado)
{
    const bool definida = db::dateSet(data);
    CelulaTexto(s, linha, coluna, definida ? data.toString(u"dd/MM/yyyy"_s) : QString(), centrado);
}

void CelulaValor(excel::Sheet& s, int linha, int coluna, double valor)
{
    if (!text::sameCents(valor, 0.0))
        s.cell(linha, coluna).setNumberFormat(MascaraExcelDuasCasas()).setValue(valor);
}

} // namespace resultado

namespace resultado {

int CelulasFolha(excel::Sheet& s, int linha, int coluna, const QVariantList& figuras,
                 std::initializer_list<std::initializer_list<int>> grupos, int moeda, int resultado)
{
    const auto figura = [&](int i) { return figuras.isEmpty() ? 0.0 : figuras.at(i).toDouble(); };
    for (const auto& grupo : grupos) {
        s.cell(linha, ++coluna).setValue(QString());
        for (int i : grupo)
            CelulaValor(s, linha, ++coluna, figura(i));
    }
    s.cell(linha, ++coluna).setValue(u"."_s);
    CelulaTexto(s, linha, ++coluna, figuras.isEmpty() ? QString() : figuras.at(moeda).toString(), true);
    CelulaValor(s, linha, ++coluna, figura(resultado));
    return coluna;
}

} // namespace resultado
