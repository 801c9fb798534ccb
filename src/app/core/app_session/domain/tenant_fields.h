#pragma once

// The tenant's company and branding fields, named alike in the sign-in answer, the entity and
// the tenants table: the one list every conversion between them copies.
template <class From, class To>
void copyTenantCompanyFields(const From& from, To& to) {
    to.domain = from.domain;
    to.companyDomain = from.companyDomain;
    to.companyTelephone = from.companyTelephone;
    to.secondaryColor = from.secondaryColor;
    to.primaryColor = from.primaryColor;
    to.gradientStartColor = from.gradientStartColor;
    to.gradientEndColor = from.gradientEndColor;
    to.logoArPath = from.logoArPath;
    to.logoEnPath = from.logoEnPath;
    to.logoSquarePath = from.logoSquarePath;
    to.vatNumber = from.vatNumber;
    to.commercialRegistration = from.commercialRegistration;
}
