CREATE TABLE tenant (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, tenant_id TEXT NOT NULL, domain TEXT NOT NULL,
  company_name_ar TEXT NOT NULL, company_name_en TEXT NOT NULL, company_domain TEXT NOT NULL, telephone_no TEXT,
  secondary_color TEXT NOT NULL, primary_color TEXT NOT NULL, gradient_start_color TEXT NOT NULL,
  gradient_end_color TEXT NOT NULL, logo_ar_path TEXT, logo_ar_local_path TEXT, logo_square_path TEXT,
  logo_square_local_path TEXT, logo_en_path TEXT, logo_en_local_path TEXT, is_user_device INTEGER,
  device_id TEXT, device_name TEXT, vat_number TEXT, commercial_registration TEXT, can_change_location INTEGER);
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, store_code TEXT, telephone TEXT, city_id INTEGER, latitude REAL, longitude REAL,
  district_id INTEGER, street_id INTEGER, is_active INTEGER NOT NULL, type TEXT, code TEXT NOT NULL,
  location_token TEXT, email TEXT, location_user_id INTEGER, address_text TEXT);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL,
  email TEXT, phone_number TEXT, can_set_location INTEGER);
INSERT INTO tenant (id, tenant_id, domain, company_name_ar, company_name_en, company_domain, telephone_no,
  secondary_color, primary_color, gradient_start_color, gradient_end_color, logo_ar_path, logo_ar_local_path,
  logo_square_path, is_user_device, device_id, device_name, can_change_location)
  VALUES (1, 'acme', 'acme.io', 'أكمي', 'Acme', 'acme.io', '0110', '#1', '#2', '#3', '#4', 'ar.png', '/tmp/ar.png',
  NULL, 0, 'dev-9', 'Till 9', 1);
INSERT INTO location (location_id, name_ar, name_en, telephone, latitude, is_active, code, location_token, address_text)
  VALUES (5, 'فرع', 'Branch', '0111', 24.5, 1, 'B5', 'loc-token-legacy', 'Main street');
INSERT INTO user (user_id, name, email, can_set_location) VALUES (7, 'Sara', 'sara@acme.io', 1);
PRAGMA user_version = 18;
