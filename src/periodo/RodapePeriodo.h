#pragma once
// The foot every period search screen shares: its choices in the scroll box,
// "Iniciar Pesquisa" with the calendar, the calculator and "Fechar" under
// them, the period presets tied to the two dates, and the handlers of the
// option group, the lookup button and the search. The screen names its
// widgets and handlers alike, so one routine builds the foot of each.
#include "calendar/U_Periodo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace relatorio {

template <class Tela>
void MontaRodapePeriodo(Tela* t, QWidget* corpo)
{
    using namespace Qt::StringLiterals;
    t->ScrollBox1->setWidget(corpo);
    t->ScrollBox1->setWidgetResizable(true);

    t->SB_Iniciar = ui::named(new QPushButton(u"Iniciar Pesquisa"_s, t), "SB_Iniciar");
    t->SB_Calendario = ui::textButton(t, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    t->SB_Calculadora = ui::textButton(t, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    t->SB_Fechar = ui::textButton(t, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(t->SB_Iniciar);
    botoes->addStretch();
    botoes->addWidget(t->SB_Calendario);
    botoes->addWidget(t->SB_Calculadora);
    botoes->addWidget(t->SB_Fechar);
    auto* box = new QVBoxLayout(t);
    box->addWidget(t->ScrollBox1, 1);
    box->addLayout(botoes);

    LigaPeriodo(t->CheckBox1, t->CheckBox2, t->CheckBox3, t->CheckBox4, t->DateEdit1, t->DateEdit2);
    QObject::connect(t->RG_Opcao, &ui::RadioGroup::itemClicked, t, ui::guard([t] { t->RG_OpcaoClick(); }));
    QObject::connect(t->SB_Pesq, &QToolButton::clicked, t, ui::guard([t] { t->SB_PesqClick(); }));
    QObject::connect(t->SB_Iniciar, &QPushButton::clicked, t, ui::guard([t] { t->SB_IniciarClick(); }));
    QObject::connect(t->SB_Calendario, &QToolButton::clicked, t, ui::guard([] { AbreCalendario(); }));
    QObject::connect(t->SB_Calculadora, &QToolButton::clicked, t, ui::guard([] { AbreCalculadora(); }));
    QObject::connect(t->SB_Fechar, &QToolButton::clicked, t, [t] { t->SB_FecharClick(); });
}

} // namespace relatorio

namespace relatorio {

// The foot of a period list: the two filter lines and the period on the
// left, then the count in its group box, the button that opens the row,
// "..." for Excel, the calculator and "Fechar"; the grid fills the screen
// above it, with the progress bar under the grid when the list has one.
// The open button and the bar are the screen's own; the count's group box
// is returned.
template <class Tela>
QGroupBox* MontaRodapeLista(Tela* t, const char* nomeContador, const QString& tituloContador,
                            QToolButton* abrir, QProgressBar* barra)
{
    using namespace Qt::StringLiterals;
    t->L_pp1 = ui::named(new QLabel(t), "L_pp1");
    t->L_pp2 = ui::named(new QLabel(t), "L_pp2");
    t->Label2 = ui::named(new QLabel(u"De:"_s, t), "Label2");
    t->L_De = ui::named(new QLabel(t), "L_De");
    t->Label4 = ui::named(new QLabel(u"Até:"_s, t), "Label4");
    t->L_Ate = ui::named(new QLabel(t), "L_Ate");
    auto* contador = ui::named(new QGroupBox(tituloContador, t), nomeContador);
    t->L_Qte = ui::named(new QLabel(contador), "L_Qte");
    t->L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(contador))->addWidget(t->L_Qte);
    t->EdQte = ui::named(new QLineEdit(t), "EdQte");
    t->EdQte->hide();
    t->SB_Excel = ui::textButton(t, "SB_Excel", u"..."_s, u"Opções de Excel"_s);
    t->SB_Calculadora = ui::textButton(t, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    t->SB_Fechar = ui::textButton(t, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* textos = new QGridLayout;
    textos->addWidget(t->L_pp1, 0, 0, 1, 4);
    textos->addWidget(t->L_pp2, 1, 0, 1, 4);
    textos->addWidget(t->Label2, 2, 0);
    textos->addWidget(t->L_De, 2, 1);
    textos->addWidget(t->Label4, 2, 2);
    textos->addWidget(t->L_Ate, 2, 3);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(textos, 1);
    rodape->addWidget(contador);
    rodape->addWidget(abrir);
    rodape->addWidget(t->SB_Excel);
    rodape->addWidget(t->SB_Calculadora);
    rodape->addWidget(t->SB_Fechar);
    auto* box = new QVBoxLayout(t);
    box->addWidget(t->DBGrid1, 1);
    if (barra)
        box->addWidget(barra);
    box->addLayout(rodape);

    QObject::connect(t->SB_Excel, &QToolButton::clicked, t, ui::guard([t] { t->SB_ExcelClick(); }));
    QObject::connect(t->SB_Calculadora, &QToolButton::clicked, t, ui::guard([] { AbreCalculadora(); }));
    return contador;
}

} // namespace relatorio
