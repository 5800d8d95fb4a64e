#pragma once
// The routines every subsystem calls: language index, rights, login log, user
// card, currency symbol, bank balance, company header, version check, the
// close and audit locks of result sheets and the user's signature picture.
#include "platform/db/DataSource.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QImage>

#include <functional>

class TF_Endereco;

class TF_Funcao : public ui::Form {
    Q_OBJECT
public:
    TF_Funcao();
    ui::MessageDlg MD;
    db::Query qyBusca;
    db::Query qyAssina;
    db::DataSource DS_Assina;
    QImage Image_Assina; // the logged-in user's signature, read by receipt printing
};

// The session language index: 1 Portuguese, 2 English, 3 Spanish.
int PegaIdioma();

// One document made in a language the user chose for it ("1", "2", "3", as
// the session's code): while it lives, the texts built in code and the
// session's language code the document routines read are that language's;
// the open screens, Qt's dialogs and the messages keep the user's.
class IdiomaDocumento {
public:
    explicit IdiomaDocumento(const QString& codigo);
    ~IdiomaDocumento();
    IdiomaDocumento(const IdiomaDocumento&) = delete;
    IdiomaDocumento& operator=(const IdiomaDocumento&) = delete;

private:
    QString sessao_;
    int textos_;
};

// Stamps the row being saved with the logged-in user and the server's date
// and time (fresh from the server): <prefix>_Usuario, _UsuData, _UsuHora.
void CarimbaRegistro(db::Query& q, const QString& prefixo);

// Writes a money mark only where it still holds (db::writeMark), stamped with
// the logged-in user and the server's date and time: the guard of a money
// action decided on the server, inside the caller's unit. Throws
// db::MarkRefused (the mark's refusal) when another workstation got there
// first; the caller's unit rolls back.
int GravaMarca(db::Connection& c, const db::Mark& marca);

// The defaults every new process row takes (S_Servico through `q`): the
// server's date and time, the cargo and delivery flags false, the user as
// attending user and the user's city as branch name.
void PreencheNovoServico(db::Query& q);

// A trip type in words: "imp" and "exp" as the dictionary's "Importação" and
// "Exportação", "nac" by a fixed text per language; empty for any other code.
QString NomeViagem(const QString& codigo);

// Runs a workbook export: a failure of the workbook or of its file shows
// "Erro ao gerar EXCEL" and the export folder, in the user's language;
// database errors and silent aborts go on to the caller.
void ExportaExcel(ui::MessageDlg& md, const std::function<void()>& gera);

bool TemNivelSemAviso(const QString& codigo);
bool TemNivel(const QString& codigo);
// The installation's reserved account (setting "users/reserved", "KODRIN"
// unless set): never deleted, and the one whose cost lines stay editable.
// Every comparison with it reads it here.
QString ContaReservada();
void AvisaSemAutorizacao(const QString& codigo);

void GravaLogSenha(const QString& unit, const QString& op1, const QString& op2, const QString& op3,
                   const QString& op4, const QString& op5);
void GravaSaidaLogSenha();
void LimpaLogSenha();

void MostraUsuario(const QString& nome);
// Copies the user fields of a CadSenha row into the session store (name, code,
// signature, city with "Ã" as "A", department, phones, e-mail, CPF, customs
// card). The session keeps no password: ESenha is emptied.
void CarregaUsuarioSessao(db::Query& q);
QString PegaSiglaMoeda(int codigo);
// Fills the company header variables from a company profile the caller created.
void MontaCabecalho(const TF_Endereco& endereco, const QString& documento);
// The newest build date that has ever logged in (invalid before the first).
QDate VersaoMaisNova();
bool ConfereVersao();

// The financial-close or audit date of a result sheet; an invalid date when
// not set, after a message when set.
QDate ChecaFinalizacaoMaster(int master);
QDate ChecaAuditoriaMaster(int master);
QDate ChecaFinalizacaoReserva(int reserva);
QDate ChecaAuditoriaReserva(int reserva);

void CarregaAssinatura();
