#pragma once
// The generic lookup: the caller names a master table by a kind word in
// EditParam ("porto", "pais", "senha", ...), the user types the beginning of
// a name, and the chosen row is left current in TDM_Geral.qyChama with "OK"
// in EditParam ("Fechar" when the user closed the dialog; the kind word still
// there means nothing was chosen). The caller reads the row before freeing
// the dialog: its destruction closes qyChama.
#include "lookups/LookupDialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace db { class Query; }

class TF_ChamaPre : public chama::Dialogo {
    Q_OBJECT
public:
    explicit TF_ChamaPre(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* EditNome;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    // Hidden: the kind word in, the answer out.
    QLineEdit* EditParam;
    // Hidden: "relatorio" offers inactive sellers and agents too.
    QLineEdit* EdInativo;

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();
    // Writes the kind's statement into TDM_Geral.qyChama (nothing for a word
    // that is not a kind: opening then fails).
    void MontaConsultaChama();
};

// The name column of a kind (the column searched, listed and located);
// empty for a word that is not a kind.
QString ColunaNomeChama(const QString& tipo);
// The code column of a kind; empty for a word that is not a kind.
QString ColunaCodigoChama(const QString& tipo);
// The twelve kind words, in the order they are tested.
QStringList TiposChama();

// The calling protocol in one call: a lookup owned by `owner`, titled
// `titulo` (the design caption when empty), for the kind `tipo`, with
// `inativo` in EdInativo; on a choice `le` reads the chosen row of
// TDM_Geral.qyChama before the lookup closes it. True when a row was chosen.
bool ChamaPre(QWidget* owner, const QString& titulo, const QString& tipo,
              const std::function<void(db::Query&)>& le, const QString& inativo = QString());

// One routine per kind for the screens that keep a code and show a name: on a
// choice `codigo` and `nome` receive the kind's code and name columns as text
// and the answer is true; otherwise both are left as they were. The lookup is
// titled with the translated entity word ("País", "Porto", ...).
bool EscolhePerfil(QWidget* owner, QString& codigo, QString& nome);
bool EscolheVendedor(QWidget* owner, QString& codigo, QString& nome);
bool EscolhePais(QWidget* owner, QString& codigo, QString& nome);
bool EscolheSenha(QWidget* owner, QString& codigo, QString& nome);
bool EscolheFornecedor(QWidget* owner, QString& codigo, QString& nome);
bool EscolhePorto(QWidget* owner, QString& codigo, QString& nome);
bool EscolheTerminal(QWidget* owner, QString& codigo, QString& nome);
bool EscolheAgente(QWidget* owner, QString& codigo, QString& nome);
bool EscolheCidade(QWidget* owner, QString& codigo, QString& nome);
bool EscolheMotorista(QWidget* owner, QString& codigo, QString& nome);
bool EscolheAgFinanc(QWidget* owner, QString& codigo, QString& nome);
bool EscolheAeroporto(QWidget* owner, QString& codigo, QString& nome);
