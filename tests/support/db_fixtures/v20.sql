CREATE TABLE tenant ("tenant_id" TEXT NOT NULL, "domain" TEXT NOT NULL, "company_name_ar" TEXT NOT NULL,
  "company_name_en" TEXT NOT NULL, "company_domain" TEXT NOT NULL, "company_telephone" TEXT NULL,
  "secondary_color" TEXT NOT NULL, "primary_color" TEXT NOT NULL, "gradient_start_color" TEXT NOT NULL,
  "gradient_end_color" TEXT NOT NULL, "role" TEXT NULL, "employe_id" TEXT NULL,
  "permission_json" TEXT NOT NULL DEFAULT '[]', "logo_ar_path" TEXT NULL, "logo_square_path" TEXT NOT NULL,
  "logo_en_path" TEXT NULL, "is_user_device" INTEGER NOT NULL DEFAULT 0, "device_id" TEXT NULL,
  "device_name" TEXT NULL, "vat_number" TEXT NULL, "commercial_registration" TEXT NULL, "location_json" TEXT NULL,
  "user_json" TEXT NULL, can_change_location INTEGER, "updated_at" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("tenant_id"));
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, store_code TEXT, telephone TEXT, city_id INTEGER, latitude REAL, longitude REAL,
  district_id INTEGER, street_id INTEGER, is_active INTEGER NOT NULL, type TEXT, code TEXT NOT NULL,
  location_user_id INTEGER, email TEXT, address_text TEXT, updated_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL,
  email TEXT, phone_number TEXT, can_set_location INTEGER, updated_at INTEGER NOT NULL DEFAULT 0);
INSERT INTO tenant (tenant_id, domain, company_name_ar, company_name_en, company_domain, secondary_color, primary_color,
  gradient_start_color, gradient_end_color, logo_square_path, is_user_device, device_id, device_name, permission_json)
  VALUES ('acme', 'acme.io', 'أكمي', 'Acme', 'acme.io', '#1', '#2', '#3', '#4', 'sq.png', 0, 'dev-20', 'Till', '["view tasks"]');
INSERT INTO location (location_id, name_ar, name_en, is_active, code) VALUES (5, 'فرع', 'Branch', 1, 'B5');
INSERT INTO user (user_id, name) VALUES (7, 'Sara');
PRAGMA user_version = 20;
