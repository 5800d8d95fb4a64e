#include "results/TelaPL.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/CalculoPL.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace pl {

QString valorPainel(double v)
{
    return text::formatFloat(u"###,###,##0.00"_s, v) + u" "_s;
}

void pinta(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

Auditoria caixaAuditoria(QWidget* dono, db::DataSource* ds)
{
    Auditoria a;
    a.caixa = ui::named(new QGroupBox(u"AUDITORIA"_s, dono), "GB_Auditoria");
    auto campo = [&](const char* nome, const QString& coluna, bool somenteLeitura, const QString& formato) {
        auto* e = ui::named(new ui::DBEdit(a.caixa), nome);
        e->setDataSource(ds);
        e->setDataField(coluna);
        e->setReadOnly(somenteLeitura);
        e->setDisplayFormat(formato);
        return e;
    };
    a.data = campo("DB_Auditoria", u"Cs_Auditoria"_s, false, u"dd/MM/yyyy"_s);
    a.usuario = campo("DB_AudUsuario", u"Cs_AudUsuario"_s, true, {});
    a.usuData = campo("DB_AudUsuData", u"Cs_AudUsuData"_s, true, u"dd/MM/yyyy"_s);
    a.usuHora = campo("DB_AudUsuHora", u"Cs_AudUsuHora"_s, true, u"HH:mm:ss"_s);
    auto* g = new QGridLayout(a.caixa);
    ui::addLabeled(g, a.caixa, {{"Data", a.data, 0, 0, 1}, {"Alteração", a.usuario, 1, 0, 1}});
    g->addWidget(a.usuData, 2, 1);
    g->addWidget(a.usuHora, 3, 1);
    return a;
}

Barra barraPL(QWidget* dono, db::DataSource* ds, const QList<QWidget*>& rotulos, const Cliques& cliques)
{
    Barra b;
    b.painel = ui::named(new QFrame(dono), "Panel1");
    b.painel->setFrameShape(QFrame::StyledPanel);
    b.painel->setFocusPolicy(Qt::StrongFocus);
    b.navegador = ui::named(new ui::DBNavigator(b.painel), "DBNavigator1");
    b.navegador->setDataSource(ds);
    b.navegador->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    b.calcular = ui::textButton(b.painel, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    b.relatorio = ui::textButton(b.painel, "SB_Relat", u"Relatório"_s, u"Relatório"_s);
    b.relatorio->hide();
    b.impressao = ui::textButton(b.painel, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    b.pdf = ui::textButton(b.painel, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    b.calendario = ui::textButton(b.painel, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    b.calculadora = ui::textButton(b.painel, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    b.fechar = ui::textButton(b.painel, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    b.impressao->setEnabled(false);
    b.pdf->setEnabled(false);
    for (QWidget* r : rotulos)
        r->setParent(b.painel);
    registro::painelSuperior(b.painel, rotulos, b.navegador,
                             {b.calcular, b.impressao, b.pdf, b.calendario, b.calculadora}, b.fechar);
    const std::pair<QToolButton*, std::function<void()>> ligacoes[] = {
        {b.calcular, cliques.calcular}, {b.relatorio, cliques.relatorio}, {b.impressao, cliques.impressao},
        {b.pdf, cliques.pdf},           {b.fechar, cliques.fechar},       {b.calendario, [] { AbreCalendario(); }},
        {b.calculadora, [] { AbreCalculadora(); }},
    };
    for (const auto& [botao, clique] : ligacoes)
        QObject::connect(botao, &QToolButton::clicked, dono, ui::guard(clique));
    return b;
}

void mostraResultado(double resultado, const QString& situacao, QLabel* pResult, QLabel* situacaoLabel,
                     const QList<QWidget*>& grupo)
{
    pResult->setText(valorPainel(resultado));
    const QColor cor = resultadoAzul(resultado) ? QColor(Qt::blue) : QColor(Qt::red);
    for (QWidget* w : grupo)
        pinta(w, cor);
    if (!situacao.isEmpty()) {
        situacaoLabel->setText(Tr(situacao));
        pinta(situacaoLabel, Qt::red);
    }
}

void antesDaAuditoria(db::Query& folha, ui::DBNavigator::Button botao, const std::function<void()>& posta)
{
    if (!TemNivel(u"40"_s))
        throw db::SilentAbort();
    if (botao != ui::DBNavigator::nbPost)
        return;
    if (folha.state() != db::DsState::Edit && folha.state() != db::DsState::Insert)
        return;
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    folha.fieldByName(u"Cs_AudUsuario"_s).setAsString(k.ENome);
    folha.fieldByName(u"Cs_AudUsuData"_s).setAsDate(k.HojeServidor);
    folha.fieldByName(u"Cs_AudUsuHora"_s).setAsDateTime(k.AgoraServidor);
    posta();
}

QLabel* Paineis::painel(QWidget* pai, const QString& nome)
{
    auto* p = new QLabel(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(p->fontMetrics().horizontalAdvance(u"999.999.999,99 "_s) + 8);
    return p;
}

QLabel* Paineis::rotuloLocal(QWidget* pai, int n)
{
    const int numero = n ? n : proximoLocal_++;
    auto* l = new QLabel(pai);
    l->setObjectName(u"L_Loc"_s + QString::number(numero));
    l->setAlignment(Qt::AlignCenter);
    locais.insert(numero, l);
    return l;
}

QGroupBox* Paineis::grupo(QWidget* dono, const char* nomeCaixa, const QString& titulo, const char* letra, bool local,
                          QLabel** marcas)
{
    auto* caixa = ui::named(new QGroupBox(titulo, dono), nomeCaixa);
    auto* g = new QGridLayout(caixa);
    QList<QPair<QString, QLabel*>> colunas;
    if (local)
        colunas << qMakePair(u"LOC"_s, rotuloLocal(caixa));
    colunas << qMakePair(u"USD"_s, new QLabel(u"US$"_s, caixa)) << qMakePair(u"EUR"_s, new QLabel(u"Other $"_s, caixa));
    for (int c = 0; c < colunas.size(); ++c) {
        colunas[c].second->setAlignment(Qt::AlignCenter);
        g->addWidget(colunas[c].second, 0, c + 2);
    }
    const char* linhas[] = {"Ori", "Abe"};
    const char* titulos[] = {"Original", "Aberto"};
    for (int r = 0; r < 2; ++r) {
        g->addWidget(new QLabel(QString::fromUtf8(titulos[r]), caixa), r + 1, 0);
        if (marcas) {
            g->addWidget(marcas[r], r + 1, 1);
            marcas[r]->setParent(caixa);
        }
        for (int c = 0; c < colunas.size(); ++c) {
            const QString nome = u"p_"_s + QLatin1String(letra) + u"_"_s + QLatin1String(linhas[r]) + colunas[c].first;
            QLabel* p = painel(caixa, nome);
            paineis.insert(nome, p);
            moedas.insert(nome, colunas[c].second);
            ordem << nome;
            g->addWidget(p, r + 1, c + 2);
        }
    }
    return caixa;
}

QGroupBox* Paineis::unico(QWidget* dono, const char* nomeCaixa, const QString& titulo, QLabel*& p, const char* nome,
                          int local, QHBoxLayout** linha)
{
    auto* caixa = ui::named(new QGroupBox(titulo, dono), nomeCaixa);
    auto* h = new QHBoxLayout(caixa);
    h->addWidget(rotuloLocal(caixa, local));
    p = painel(caixa, QString::fromUtf8(nome));
    h->addWidget(p, 1);
    if (linha)
        *linha = h;
    return caixa;
}

void Paineis::rotulaLocal(const QString& sigla)
{
    for (QLabel* l : std::as_const(locais))
        l->setText(sigla);
}

} // namespace pl
