#pragma once
// The pieces both P/L detail screens build alike: the amount panels, the
// groups of Original and Aberto rows by currency, the single totals with the
// local sign, the audit box over a result sheet, the figures as the panels
// show them and the result's colour.
#include "platform/ui/DBNavigator.h"

#include <QMap>

#include <functional>
#include <QString>
#include <QStringList>

class QColor;
class QFrame;
class QToolButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QWidget;
namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
}

namespace pl {

// An amount as the panels show it: "###,###,##0.00" and a trailing blank.
QString valorPainel(double v);
// The text colour of a widget.
void pinta(QWidget* w, const QColor& cor);

// The audit date of a result sheet and its stamp, read-only but the date.
struct Auditoria {
    QGroupBox* caixa = nullptr;
    ui::DBEdit* data = nullptr;
    ui::DBEdit* usuario = nullptr;
    ui::DBEdit* usuData = nullptr;
    ui::DBEdit* usuHora = nullptr;
};
Auditoria caixaAuditoria(QWidget* dono, db::DataSource* ds);

// The tool bar of a P/L detail: the audit navigator (Edit, Post, Cancel),
// "Calcular", the hidden "Relatório" of the period report, "Impressão" and
// "PDF" (off until a calculation), "Calendário", "Calculadora", "Fechar".
// The panel takes the focus before every navigator action, so that the audit
// date being typed has reached the row.
struct Cliques {
    std::function<void()> calcular, relatorio, impressao, pdf, fechar;
};
struct Barra {
    QFrame* painel = nullptr;
    ui::DBNavigator* navegador = nullptr;
    QToolButton* calcular = nullptr;
    QToolButton* relatorio = nullptr;
    QToolButton* impressao = nullptr;
    QToolButton* pdf = nullptr;
    QToolButton* calendario = nullptr;
    QToolButton* calculadora = nullptr;
    QToolButton* fechar = nullptr;
};
Barra barraPL(QWidget* dono, db::DataSource* ds, const QList<QWidget*>& rotulos, const Cliques& cliques);

// The result panel with its number, blue from zero up and red below, with
// its group, the situation label and the local sign; "Parcial" in red.
void mostraResultado(double resultado, const QString& situacao, QLabel* pResult, QLabel* situacaoLabel,
                     const QList<QWidget*>& grupo);

// The audit navigator's guard on a result sheet's query: right 40 for every
// action (refused silently after TemNivel's message); on a post of an edited
// row the audit stamp, then `posta` (the narrowed post and whatever the
// detail writes with it, in the navigator's unit).
void antesDaAuditoria(db::Query& folha, ui::DBNavigator::Button botao, const std::function<void()>& posta);

class Paineis {
public:
    // A right-aligned amount panel in a sunken frame.
    static QLabel* painel(QWidget* pai, const QString& nome);
    // L_Loc<n>, numbered in order unless `n` is given.
    QLabel* rotuloLocal(QWidget* pai, int n = 0);
    // A group of Original and Aberto rows: the side marks when given, the
    // currency captions (local sign when `local`, "US$", "Other $") and the
    // panels p_<letra>_<Ori|Abe><LOC|USD|EUR>.
    QGroupBox* grupo(QWidget* dono, const char* nomeCaixa, const QString& titulo, const char* letra, bool local,
                     QLabel** marcas = nullptr);
    // A single panel in its group with the local sign `local`.
    QGroupBox* unico(QWidget* dono, const char* nomeCaixa, const QString& titulo, QLabel*& p, const char* nome,
                     int local, QHBoxLayout** linha = nullptr);
    void rotulaLocal(const QString& sigla);

    QMap<QString, QLabel*> paineis;
    QMap<QString, QLabel*> moedas;
    QMap<int, QLabel*> locais;
    QStringList ordem;

private:
    int proximoLocal_ = 1;
};

} // namespace pl
