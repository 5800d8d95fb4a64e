#pragma once
// The client search: fourteen modes (typed prefixes, codes picked through a
// lookup, the inactive clients) and three orders. One hit opens the client at
// once, more go through the counted list. From the finance menu (EdFinan
// "financeiro") the client found opens in its financial data instead of the
// record.
#include "registrations/Registration.h"

class TF_ClientePre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_ClientePre(QWidget* owner = nullptr);

    QLineEdit* EdFinan; // hidden: "financeiro" opens the financial data
    ui::RadioGroup* const RG_Pesquisa;
    QToolButton* const SB_Inclusao;

    // The client found, in the record or in its financial data.
    void AbreCadastro() override;

protected:
    void showEvent(QShowEvent* event) override;
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};
