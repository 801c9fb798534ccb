CREATE TABLE tenant ("tenant_id" TEXT NOT NULL, "domain" TEXT NOT NULL, "company_name_ar" TEXT NOT NULL,
  "company_name_en" TEXT NOT NULL, "company_domain" TEXT NOT NULL, "company_telephone" TEXT NULL,
  "secondary_color" TEXT NOT NULL, "primary_color" TEXT NOT NULL, "gradient_start_color" TEXT NOT NULL,
  "gradient_end_color" TEXT NOT NULL, "logo_square_path" TEXT NOT NULL, is_user_device INTEGER NOT NULL DEFAULT 0,
  device_id TEXT, device_name TEXT, PRIMARY KEY ("tenant_id"));
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, is_active INTEGER NOT NULL, code TEXT NOT NULL, location_token TEXT, email TEXT,
  location_user_id INTEGER);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL,
  email TEXT, phone_number TEXT);
PRAGMA user_version = 6;
