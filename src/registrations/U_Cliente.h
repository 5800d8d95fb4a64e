#pragma once
// Clients (table Cliente): the record every process, waybill, billing notice
// and quotation names as client, shipper, consignee or customs broker. Its
// own rights (25 insert, 26 edit, 27 delete), the tax-number rules of a
// Brazilian client (a CNPJ, or a CPF for a private person), the duplicate
// tax-number rule of the installation's country, a delete guard over the
// sibling programs' tables and this system's processes, the deletion memo
// under "999" and the change history of every edit.
#include "registrations/Registration.h"

class QLabel;
class QPushButton;
namespace ui { class DBComboBox; class DBRichEdit; }

// The client registration as the family screens read it.
cadastro::Registro RegistroCliente();

// The 24 client types of the drop-down list, in their order.
QStringList TiposCliente();

class TF_Cliente : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Cliente(QWidget* owner = nullptr);
    ~TF_Cliente() override;

    ui::DBEdit* DBE_Codigo;
    ui::DBEdit* DBE_Fanta;
    ui::DBEdit* DBE_Nome;
    ui::DBEdit* DBE_End;
    QLabel* L_Bairro;
    ui::DBEdit* DBE_Bairro;
    QPushButton* SB_Cidade;
    ui::DBEdit* DBE_Cid;
    QToolButton* SB_CadCid;
    ui::DBEdit* DBE_Est;
    ui::DBEdit* DBE_Cep;
    QPushButton* SB_PaisInc;
    ui::DBEdit* DBE_PaisNome;
    QToolButton* SB_CadPais;
    ui::DBComboBox* DBCB_Tipo;
    ui::DBEdit* DBE_Inscricao;
    ui::DBEdit* DBE_InscrMuni;
    QLabel* L_CNPJ;
    ui::DBEdit* DBEditCNPJ;
    QPushButton* SB_Despachante;
    ui::DBEdit* DBE_DespNome;
    QToolButton* SB_CancDesp;
    // Export and import contacts: phone, fax, contact, e-mail.
    ui::DBEdit* DBE_FoneExpo;
    ui::DBEdit* DBE_FaxExpo;
    ui::DBEdit* DBE_ContExpo;
    ui::DBEdit* DBE_EmailExpo;
    QPushButton* SB_CustExpo;
    ui::DBEdit* DBE_CustExpNome;
    QPushButton* SB_VendExpo;
    ui::DBEdit* DBE_VendExpoNome;
    ui::DBEdit* DBE_FoneImpo;
    ui::DBEdit* DBE_FaxImpo;
    ui::DBEdit* DBE_ContImpo;
    ui::DBEdit* DBE_EmailImpo;
    QPushButton* SB_CustImpo;
    ui::DBEdit* DBE_CustImpNome;
    QPushButton* SB_VendImpo;
    ui::DBEdit* DBE_VendImpoNome;
    ui::DBEdit* DBE_UltVisita;
    ui::DBEdit* DBE_Retorno;
    ui::DBEdit* DBE_CodArea;
    ui::DBRichEdit* DBRichEdit1; // the notes, read-only here
    ui::DBCheckBox* DBCB_Inativo;
    ui::DBEdit* DBE_TruckPrazoExp;
    ui::DBEdit* DBE_TruckPrazoImp;
    QToolButton* SB_Agenda;

    // The notes query on the current client, the notes box and the tax
    // number's label.
    void AtualizaMemoCliente();
    // The tax number of a Brazilian client, at the exit of its field and
    // before every save: a CNPJ, or a CPF for a private person. False after
    // the refusal.
    bool ConfereCNPJCliente();
    // Another client with the same tax number, by the installation's country
    // and the client's (at the exit of the field only).
    void ConfereCNPJDuplicado();
    void SB_DespachanteClick();
    void SB_CancDespClick();
    void SB_PaisIncClick();
    void SB_CidadeClick();
    void SB_CustExpoClick();
    void SB_CustImpoClick();
    void SB_VendExpoClick();
    void SB_VendImpoClick();
    void SB_CadCidClick();
    void SB_CadPaisClick();
    void SB_AgendaClick();

    // Rights 27, the sibling programs' rows, this system's rows and the two
    // questions; then the deletion memo under "999".
    void ConfereExclusao() override;
    void SaidaDoCampo(const QString& controle) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AtualizaRegistro() override { AtualizaMemoCliente(); }
    void AntesDaAcao(ui::DBNavigator::Button button) override;
    bool ConfereGravacao() override;
    void DepoisDaAcao(ui::DBNavigator::Button button) override;

private:
    void ConfereSibling(const QStringList& sql, const QString& mensagem);
    void GravaExclusaoCliente(const QString& chave);
    void PreencheFilialDireto();
    QString recusa_; // the refusal flag of the checks: "erro" when one refused
};

// The protocol of every caller outside the search: the record opened on the
// client `codigo` ("where Cl_Codigo = :pp1"), the query closed afterwards.
// With `caption` the record takes it; a client not found is told with
// `aviso` (when given), and the record then opens only with `abreVazio`.
void AbreCliente(QWidget* owner, int codigo, const QString& caption = {}, const QString& aviso = {},
                 bool abreVazio = true);
